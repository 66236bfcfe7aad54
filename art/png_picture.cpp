#include "art/png_picture.h"

#include <png.h>

#include <csetjmp>
#include <vector>

#include "art/drawing.h"

namespace {

// What one encoding needs, set up before libpng runs: libpng reports
// failures by a long jump, so the frame that calls it holds plain data only.
struct png_job {
  std::FILE* out;
  const stored_picture* picture;
  glyph_face face;
  bool ice;
  uint8_t* cells;   // one row of cells in pixels, a colour number each
  uint8_t* packed;  // one line of pixels, two a byte
};

[[noreturn]] void on_error(png_structp png, png_const_charp) {
  png_longjmp(png, 1);
}
void on_warning(png_structp, png_const_charp) {}

// Paints row r of the picture into job.cells.
void paint_row(const png_job& job, int r) {
  const face_size s = size_of(job.face);
  const std::size_t stride = static_cast<std::size_t>(s.width) * 80;
  const uint8_t* row = job.picture->row(r);
  for (int x = 0; x < 80; ++x) {
    const uint8_t attr = row[2 * x + 1];
    paint_glyph<uint8_t>(job.face, row[2 * x], attr & 15,
                         static_cast<uint8_t>(background_of(attr, job.ice)),
                         job.cells + x * s.width, stride);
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
  // Rows of cells repeat: no filter and the strongest compression make the
  // smallest files of them.
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  png_set_compression_level(png, 9);
  png_write_info(png, info);
  for (int r = 0; r < job.picture->rows(); ++r) {
    paint_row(job, r);
    for (int y = 0; y < s.height; ++y) {
      const uint8_t* line = job.cells + static_cast<std::size_t>(y) * width;
      for (png_uint_32 x = 0; x < width; x += 2)
        job.packed[x / 2] = static_cast<uint8_t>(line[x] << 4 | line[x + 1]);
      png_write_row(png, job.packed);
    }
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

bool write_png(std::FILE* out, const stored_picture& picture, glyph_face face,
               bool ice) {
  const face_size s = size_of(face);
  const std::size_t width = static_cast<std::size_t>(s.width) * 80;
  std::vector<uint8_t> cells(width * static_cast<std::size_t>(s.height));
  std::vector<uint8_t> packed(width / 2);
  const png_job job = {out, &picture, face, ice, cells.data(), packed.data()};
  return encode(job) && std::fflush(out) == 0 && !std::ferror(out);
}
