#include "art/png_picture.h"

#include <png.h>

#include <csetjmp>

#include "art/drawing.h"

namespace {

// What one encoding needs, set up before libpng runs: libpng reports
// failures by a long jump, so the frame that calls it holds plain data only.
struct png_job {
  std::FILE* out;
  const stored_picture* picture;
  glyph_face face;
  bool ice;
  uint8_t* line;  // one line of pixels, two a byte
};

[[noreturn]] void on_error(png_structp png, png_const_charp) {
  png_longjmp(png, 1);
}
void on_warning(png_structp, png_const_charp) {}

// A glyph row's bits (up to 9) spread to one nibble each, all ones where
// the bit is set: the row's pixels in the PNG's four bits a pixel.
struct nibble_masks {
  uint64_t of[512];
  constexpr nibble_masks() : of() {
    for (int v = 0; v < 512; ++v)
      for (int i = 0; i < 9; ++i)
        if (v >> i & 1) of[v] |= uint64_t{15} << (4 * i);
  }
};
constexpr nibble_masks nibbles;
constexpr uint64_t every_nibble = 0x1111111111111111;

// Pixel line y of cell row r into job.line, leftmost pixel in the high
// nibble.
void paint_line(const png_job& job, int r, int y) {
  const int width = size_of(job.face).width;
  const uint64_t cell = nibbles.of[(1 << width) - 1];
  const uint8_t* row = job.picture->row(r);
  uint8_t* out = job.line;
  uint64_t pending = 0;  // the low `bits` bits are still to be written
  int bits = 0;
  for (int x = 0; x < 80; ++x) {
    const uint8_t attr = row[2 * x + 1];
    const uint64_t set = nibbles.of[glyph_bits(job.face, row[2 * x], y)];
    const uint64_t fg = (attr & 15) * every_nibble;
    const uint64_t bg =
        static_cast<uint64_t>(background_of(attr, job.ice)) * every_nibble;
    pending = pending << (4 * width) | (set & fg) | (~set & cell & bg);
    for (bits += 4 * width; bits >= 8;) {
      bits -= 8;
      *out++ = static_cast<uint8_t>(pending >> bits);
    }
  }
}

bool encode(const png_job& job) {
  const face_size s = size_of(job.face);
  const auto width = static_cast<png_uint_32>(s.width * 80);
  const auto height = static_cast<png_uint_32>(s.height * job.picture->rows());
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr,
                                            on_error, on_warning);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, job.out);
  png_set_IHDR(png, info, width, height, 4, PNG_COLOR_TYPE_PALETTE,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_color palette[16];
  for (int c = 0; c < 16; ++c) {
    const rgb8& rgb = job.picture->colour(c);
    palette[c] = {rgb.red, rgb.green, rgb.blue};
  }
  png_set_PLTE(png, info, palette, 16);
  // Lines of glyph cells repeat: unfiltered they compress best. zlib's
  // default level, as the higher ones take 1.4 to 6 times as long on such
  // lines for 12 to 16 % fewer bytes.
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  png_set_compression_level(png, 6);
  png_set_compression_buffer_size(png, 1 << 16);
  png_write_info(png, info);
  for (int r = 0; r < job.picture->rows(); ++r)
    for (int y = 0; y < s.height; ++y) {
      paint_line(job, r, y);
      png_write_row(png, job.line);
    }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

bool write_png(std::FILE* out, const stored_picture& picture, glyph_face face,
               bool ice) {
  uint8_t line[9 * 80 / 2];
  const png_job job = {out, &picture, face, ice, line};
  return encode(job) && std::fflush(out) == 0 && !std::ferror(out);
}
