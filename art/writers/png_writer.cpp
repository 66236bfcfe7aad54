#include "art/writers/png_writer.h"

#include <png.h>

#include <csetjmp>
#include <vector>

#include "art/picture/picture_glyphs.h"

namespace {

enum class pixel_kind { four_bits, eight_bits, rgb };

// What one encoding needs, set up before libpng runs: libpng reports
// failures by a long jump, so the frame that calls it holds plain data only.
struct png_job {
  std::FILE* out;
  const picture_source* picture;
  const picture_glyphs* glyphs;
  pixel_kind kind;
  const uint8_t* index_of;  // palette index to PNG index (indexed kinds)
  const rgb8* colours;      // the picture's palette (rgb)
  const png_color* png_palette;
  int png_colours;
  int scale;
  png_uint_32 width, height;  // in pixels
  int base_height;            // pixel rows of the picture before stretching
  uint8_t* base;  // one line of pixels at scale 1: PNG indices, or rgb
  uint8_t* line;  // the line as written
};

[[noreturn]] void on_error(png_structp png, png_const_charp) {
  png_longjmp(png, 1);
}
void on_warning(png_structp, png_const_charp) {}

// Pixel line y of cell row r into job.base, one byte a pixel (an index) or
// three (rgb).
void paint_base(const png_job& job, const picture_cell* row, int y) {
  const int columns = job.picture->looks().width;
  const int cw = job.glyphs->width();
  uint8_t* out = job.base;
  for (int x = 0; x < columns; ++x) {
    const picture_cell& c = row[x];
    const unsigned bits = job.glyphs->bits(c.glyph(), y);
    if (job.kind == pixel_kind::rgb) {
      const rgb8 fg = job.colours[c.fg], bg = job.colours[c.bg];
      for (int px = cw - 1; px >= 0; --px) {
        const rgb8& v = (bits >> px) & 1 ? fg : bg;
        *out++ = v.red;
        *out++ = v.green;
        *out++ = v.blue;
      }
    } else {
      const uint8_t fg = job.index_of[c.fg], bg = job.index_of[c.bg];
      for (int px = cw - 1; px >= 0; --px) *out++ = (bits >> px) & 1 ? fg : bg;
    }
  }
}

// job.base widened by the scale into job.line, packed as PNG wants it.
void widen(const png_job& job) {
  const int base_width = job.picture->looks().width * job.glyphs->width();
  const int s = job.scale;
  uint8_t* out = job.line;
  if (job.kind == pixel_kind::four_bits) {
    // Two pixels a byte, the leftmost in the high nibble.
    const int pixels = base_width * s;
    for (int i = 0; i < pixels; i += 2) {
      const uint8_t hi = job.base[i / s];
      const uint8_t lo = i + 1 < pixels ? job.base[(i + 1) / s] : 0;
      *out++ = static_cast<uint8_t>(hi << 4 | lo);
    }
  } else if (job.kind == pixel_kind::eight_bits) {
    for (int i = 0; i < base_width; ++i)
      for (int k = 0; k < s; ++k) *out++ = job.base[i];
  } else {
    for (int i = 0; i < base_width; ++i)
      for (int k = 0; k < s; ++k) {
        *out++ = job.base[3 * i];
        *out++ = job.base[3 * i + 1];
        *out++ = job.base[3 * i + 2];
      }
  }
}

bool encode(const png_job& job) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr,
                                            on_error, on_warning);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_user_limits(png, PNG_UINT_31_MAX, PNG_UINT_31_MAX);
  png_init_io(png, job.out);
  const bool indexed = job.kind != pixel_kind::rgb;
  png_set_IHDR(png, info, job.width, job.height,
               job.kind == pixel_kind::four_bits ? 4 : 8,
               indexed ? PNG_COLOR_TYPE_PALETTE : PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  if (indexed) png_set_PLTE(png, info, job.png_palette, job.png_colours);
  // Lines of glyph cells repeat: unfiltered they compress best. zlib's
  // default level, as the higher ones take 1.4 to 6 times as long on such
  // lines for 12 to 16 % fewer bytes.
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  png_set_compression_level(png, 6);
  png_set_compression_buffer_size(png, 1 << 16);
  png_write_info(png, info);
  const int ch = job.glyphs->height();
  int painted = -1;  // the base line job.line holds
  int row_at = -1;   // the row of cells read last
  const picture_cell* row = nullptr;
  for (png_uint_32 j = 0; j < job.height; ++j) {
    const auto source = static_cast<int>(static_cast<uint64_t>(j) *
                                         job.base_height / job.height);
    if (source != painted) {
      if (source / ch != row_at) {
        row_at = source / ch;
        row = job.picture->row(row_at);
      }
      paint_base(job, row, source % ch);
      widen(job);
      painted = source;
    }
    png_write_row(png, job.line);
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

bool write_png(std::FILE* out, const picture_source& source,
               const png_options& o) {
  const picture& looks = source.looks();
  const picture_glyphs glyphs(looks.font);
  const std::size_t colours = looks.palette.size();

  // Which colours show: a foreground where a glyph has pixels, a
  // background where it leaves some.
  std::vector<bool> ink(512), paper(512);
  for (int g = 0; g < 512; ++g)
    for (int y = 0; y < glyphs.height(); ++y) {
      const unsigned bits = glyphs.bits(g, y);
      if (bits) ink[g] = true;
      if (bits != (1u << glyphs.width()) - 1) paper[g] = true;
    }
  std::vector<bool> shown(colours);
  for (int r = 0; r < source.rows(); ++r) {
    const picture_cell* row = source.row(r);
    for (int x = 0; x < looks.width; ++x) {
      if (ink[row[x].glyph()]) shown[row[x].fg] = true;
      if (paper[row[x].glyph()]) shown[row[x].bg] = true;
    }
  }
  bool text_colours_only = colours >= 16;
  for (std::size_t i = 16; i < colours; ++i)
    if (shown[i]) text_colours_only = false;

  // The PNG's palette: the 16 text colours as they stand, or each colour
  // shown once.
  std::vector<png_color> png_palette;
  std::vector<uint8_t> index_of(colours, 0);
  pixel_kind kind = pixel_kind::four_bits;
  if (text_colours_only) {
    for (std::size_t i = 0; i < 16; ++i) {
      const rgb8& c = looks.palette[i];
      png_palette.push_back({c.red, c.green, c.blue});
      index_of[i] = static_cast<uint8_t>(i);
    }
  } else {
    kind = pixel_kind::eight_bits;
    for (std::size_t i = 0; i < colours && kind != pixel_kind::rgb; ++i) {
      if (!shown[i]) continue;
      const rgb8& c = looks.palette[i];
      std::size_t k = 0;
      while (k < png_palette.size() &&
             (png_palette[k].red != c.red || png_palette[k].green != c.green ||
              png_palette[k].blue != c.blue))
        ++k;
      if (k == 256) {
        kind = pixel_kind::rgb;
      } else {
        if (k == png_palette.size())
          png_palette.push_back({c.red, c.green, c.blue});
        index_of[i] = static_cast<uint8_t>(k);
      }
    }
  }

  const int scale = o.scale < 1 ? 1 : o.scale > 8 ? 8 : o.scale;
  const int base_width = looks.width * glyphs.width();
  const int base_height = source.rows() * glyphs.height();
  // A VGA display shows its 400 lines in the height of a 4:3 screen: 720
  // dots across make each line 1.35 dots tall, 640 make it 1.2.
  const bool stretch = looks.dos_aspect;
  const int64_t tall =
      stretch
          ? (static_cast<int64_t>(base_height) * glyphs.width() * 3 + 10) / 20
          : base_height;
  const int bytes_a_pixel = kind == pixel_kind::rgb ? 3 : 1;
  std::vector<uint8_t> base(static_cast<std::size_t>(base_width) *
                            bytes_a_pixel);
  std::vector<uint8_t> line(
      static_cast<std::size_t>(base_width) * scale * bytes_a_pixel + 1);
  const png_job job = {out,
                       &source,
                       &glyphs,
                       kind,
                       index_of.data(),
                       looks.palette.data(),
                       png_palette.data(),
                       static_cast<int>(png_palette.size()),
                       scale,
                       static_cast<png_uint_32>(base_width * scale),
                       static_cast<png_uint_32>(tall * scale),
                       base_height,
                       base.data(),
                       line.data()};
  if (job.width == 0 || job.height == 0) return false;
  return encode(job) && std::fflush(out) == 0 && !std::ferror(out);
}
