#include "art/writers/png_writer.h"

#include <libdeflate.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "art/picture/picture_glyphs.h"
#include "art/writers/deflate_pieces.h"

namespace {

struct png_colour {
  uint8_t red, green, blue;
};

// What one encoding needs.
struct png_job {
  std::FILE* out;
  const picture_source* picture;
  const picture_glyphs* glyphs;
  int depth;                // bits a pixel of the palette's index, or 0: rgb
  const uint8_t* index_of;  // palette index to PNG index (indexed)
  const rgb8* colours;      // the picture's palette (rgb)
  const png_colour* png_palette;
  int png_colours;
  int scale;
  uint32_t width, height;  // in pixels
  int base_height;         // pixel rows of the picture before stretching
  uint8_t* base;           // a scaled line of four-bit pixels, a byte each
  uint8_t* line;  // the line as written: its filter byte, then its pixels
  bool lettered;  // an eighth of the cells or more in glyphs of varied rows
};

// A glyph row's bits (up to 9) spread to fields of 1, 2 or 4 bits, all
// ones where the bit is set.
struct field_masks {
  uint64_t of[3][512];
  constexpr field_masks() : of() {
    for (int k = 0; k < 3; ++k)
      for (int v = 0; v < 512; ++v)
        for (int i = 0; i < 9; ++i)
          if (v >> i & 1)
            of[k][v] |= ((uint64_t{1} << (1 << k)) - 1) << (i << k);
  }
};
constexpr field_masks fields;
// Which of the tables a depth of 1, 2 or 4 bits takes.
constexpr int field_table(int depth) {
  return depth == 1 ? 0 : depth == 2 ? 1 : 2;
}

// Pixel line y of a row of cells straight into job.line at 1, 2 or 4 bits
// a pixel, the leftmost in the high bits: a cell's pixels at once.
void paint_packed(const png_job& job, const picture_cell* row, int y) {
  const int columns = job.picture->looks().width;
  const int cw = job.glyphs->width();
  const uint64_t* masks = fields.of[field_table(job.depth)];
  const uint64_t cell = masks[(1 << cw) - 1];
  const uint64_t every =
      masks[(1 << cw) - 1] / ((uint64_t{1} << job.depth) - 1);
  const int cell_bits = job.depth * cw;
  uint8_t* out = job.line + 1;
  uint64_t pending = 0;  // the low `bits` bits are still to be written
  int bits = 0;
  for (int x = 0; x < columns; ++x) {
    const picture_cell& c = row[x];
    const uint64_t set = masks[job.glyphs->bits(c.glyph(), y)];
    const uint64_t fg = job.index_of[c.fg] * every;
    const uint64_t bg = job.index_of[c.bg] * every;
    pending = pending << cell_bits | (set & fg) | (~set & cell & bg);
    for (bits += cell_bits; bits >= 8;) {
      bits -= 8;
      *out++ = static_cast<uint8_t>(pending >> bits);
    }
  }
  if (bits > 0) *out = static_cast<uint8_t>(pending << (8 - bits));
}

// Pixel line y of a row of cells into to, one byte a pixel (an index) or
// three (rgb), each pixel repeated s times.
void paint_bytes(const png_job& job, const picture_cell* row, int y, int s,
                 uint8_t* to) {
  const int columns = job.picture->looks().width;
  const int cw = job.glyphs->width();
  for (int x = 0; x < columns; ++x) {
    const picture_cell& c = row[x];
    const unsigned bits = job.glyphs->bits(c.glyph(), y);
    if (job.depth == 0) {
      const rgb8 colour[2] = {job.colours[c.bg], job.colours[c.fg]};
      for (int px = cw - 1; px >= 0; --px) {
        const rgb8& v = colour[bits >> px & 1];
        for (int k = 0; k < s; ++k) {
          *to++ = v.red;
          *to++ = v.green;
          *to++ = v.blue;
        }
      }
    } else {
      const uint8_t colour[2] = {job.index_of[c.bg], job.index_of[c.fg]};
      for (int px = cw - 1; px >= 0; --px)
        for (int k = 0; k < s; ++k) *to++ = colour[bits >> px & 1];
    }
  }
}

// Pixel line y of a row of cells into job.line, as PNG wants it.
void paint_line(const png_job& job, const picture_cell* row, int y) {
  if (job.depth == 0 || job.depth == 8)
    return paint_bytes(job, row, y, job.scale, job.line + 1);
  if (job.scale == 1) return paint_packed(job, row, y);
  // Scaled: a byte a pixel first, then packed.
  paint_bytes(job, row, y, job.scale, job.base);
  const std::size_t pixels = static_cast<std::size_t>(job.width);
  const int per_byte = 8 / job.depth;
  uint8_t* out = job.line + 1;
  for (std::size_t i = 0; i < pixels; i += per_byte) {
    unsigned v = 0;
    for (int k = 0; k < per_byte; ++k)
      v = v << job.depth | (i + k < pixels ? job.base[i + k] : 0);
    *out++ = static_cast<uint8_t>(v);
  }
}

void put_u32(std::string& s, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8)
    s += static_cast<char>(v >> shift & 0xFF);
}

// One chunk: its length, type, data and CRC.
bool put_chunk(std::FILE* out, const char* type, std::string_view data) {
  std::string chunk;
  put_u32(chunk, static_cast<uint32_t>(data.size()));
  chunk += type;
  chunk += data;
  put_u32(chunk, libdeflate_crc32(0, chunk.data() + 4, chunk.size() - 4));
  return std::fwrite(chunk.data(), 1, chunk.size(), out) == chunk.size();
}

// The picture's lines as PNG has them, top to bottom: the filter byte
// (none: lines of cells compress best unfiltered), then the pixels; rows
// of pixels repeated to stretch the picture are painted once.
class picture_lines {
 public:
  explicit picture_lines(const png_job& job) : job_(job) { job.line[0] = 0; }

  // The next line, nullptr after the last.
  const uint8_t* next() {
    if (j_ == job_.height) return nullptr;
    const int ch = job_.glyphs->height();
    const auto source = static_cast<int>(static_cast<uint64_t>(j_++) *
                                         job_.base_height / job_.height);
    if (source != painted_) {
      if (source / ch != row_at_) {
        row_at_ = source / ch;
        row_ = job_.picture->row(row_at_);
      }
      paint_line(job_, row_, source % ch);
      painted_ = source;
    }
    return job_.line;
  }

 private:
  const png_job& job_;
  uint32_t j_ = 0;
  int painted_ = -1;  // the picture's line job.line holds
  int row_at_ = -1;   // the row of cells read last
  const picture_cell* row_ = nullptr;
};

// Pixels are deflated a piece at a time, so that memory stays bounded
// however tall the picture (pieces of 256 KB cost under 1 % in size); while
// the picture's own cells take little, in pieces of up to 512 KB, two at
// once (1.5 MB more).
constexpr int parallel_rows = 2000;

// Lines of glyph cells repeat whole, a line or a cell row apart, and a
// deeper search finds more of them, at a cost that grows with the picture
// and doubles where letters and lines (glyphs of three or more different
// rows) fill an eighth of the cells or more. Measured on the gallery's and
// the scene's art against ansilove (whose files these levels keep every
// picture no larger than): level 9 up to 480 KB of pixels (8 on letters,
// where 9 takes half as long again for 1 to 4 %), level 8 up to 2 MB (7 on
// letters), level 7 beyond, where 8 would take twice as long.
int deflate_level(uint64_t data_size, bool lettered) {
  if (data_size <= (160u << 10)) return 9;
  if (data_size <= (480u << 10)) return lettered ? 8 : 9;
  if (data_size <= (2u << 20)) return lettered ? 7 : 8;
  return 7;
}

// The picture as PNG chunks: its header, palette, pixels deflated into
// IDAT chunks of 64 KB, and its end.
bool encode(const png_job& job) {
  static const char signature[] = "\x89PNG\r\n\x1a\n";
  if (std::fwrite(signature, 1, 8, job.out) != 8) return false;
  std::string header;
  put_u32(header, job.width);
  put_u32(header, job.height);
  const bool indexed = job.depth != 0;
  header += static_cast<char>(indexed ? job.depth : 8);
  header += static_cast<char>(indexed ? 3 : 2);  // palette, or RGB
  header += std::string(3, '\0');  // deflate, adaptive filters, no interlace
  if (!put_chunk(job.out, "IHDR", header)) return false;
  if (indexed) {
    const std::string palette(reinterpret_cast<const char*>(job.png_palette),
                              3 * static_cast<std::size_t>(job.png_colours));
    if (!put_chunk(job.out, "PLTE", palette)) return false;
  }

  const std::size_t line_bytes =
      job.depth == 0
          ? 3 * static_cast<std::size_t>(job.width)
          : (static_cast<std::size_t>(job.width) * job.depth + 7) / 8;
  const uint64_t data_size = (line_bytes + 1) * uint64_t{job.height};
  // Pieces of one size, two at least where the level is a slow one.
  const int level = deflate_level(data_size, job.lettered);
  const bool parallel = job.picture->rows() <= parallel_rows;
  const uint64_t most = parallel ? 512 << 10 : 256 << 10;
  const uint64_t pieces =
      std::max<uint64_t>(level == 9 ? 1 : 2, (data_size + most - 1) / most);
  deflate_pieces pixels(
      level, static_cast<std::size_t>((data_size + pieces - 1) / pieces),
      parallel && pieces > 1);
  // IDAT chunks of 64 KB.
  std::string idat;
  const auto put_idat = [&](std::string_view bytes) {
    while (!bytes.empty()) {
      const std::size_t n = std::min(bytes.size(), (1u << 16) - idat.size());
      idat.append(bytes.substr(0, n));
      bytes.remove_prefix(n);
      if (idat.size() == 1u << 16) {
        if (!put_chunk(job.out, "IDAT", idat)) return false;
        idat.clear();
      }
    }
    return true;
  };
  bool ok = pixels.ready();
  picture_lines lines(job);
  while (const uint8_t* line = ok ? lines.next() : nullptr) {
    for (std::size_t at = 0; at < line_bytes + 1 && ok;) {
      if (pixels.room() == 0) ok = pixels.flush(false, put_idat);
      const std::size_t n = std::min(line_bytes + 1 - at, pixels.room());
      pixels.take(line + at, n);
      at += n;
    }
  }
  ok = ok && pixels.flush(true, put_idat) &&
       (idat.empty() || put_chunk(job.out, "IDAT", idat));
  return ok && put_chunk(job.out, "IEND", "");
}

}  // namespace

bool write_png(std::FILE* out, const picture_source& source,
               const png_options& o) {
  const picture& looks = source.looks();
  const picture_glyphs glyphs(looks.font);
  const std::size_t colours = looks.palette.size();

  // Which colours show: a foreground where a glyph has pixels, a
  // background where it leaves some. And how many cells hold glyphs of
  // three or more different rows (letters, lines), not blocks or shades.
  std::vector<bool> ink(512), paper(512), varied(512);
  for (int g = 0; g < 512; ++g) {
    const unsigned first = glyphs.bits(g, 0);
    unsigned second = first;
    for (int y = 0; y < glyphs.height(); ++y) {
      const unsigned bits = glyphs.bits(g, y);
      if (bits) ink[g] = true;
      if (bits != (1u << glyphs.width()) - 1) paper[g] = true;
      if (bits != first && second == first) second = bits;
      if (bits != first && bits != second) varied[g] = true;
    }
  }
  std::vector<bool> shown(colours);
  uint64_t varied_cells = 0;
  for (int r = 0; r < source.rows(); ++r) {
    const picture_cell* row = source.row(r);
    for (int x = 0; x < looks.width; ++x) {
      if (ink[row[x].glyph()]) shown[row[x].fg] = true;
      if (paper[row[x].glyph()]) shown[row[x].bg] = true;
      varied_cells += varied[row[x].glyph()];
    }
  }
  // The PNG's palette. A picture in its text colours keeps their 16
  // entries as they stand, four bits a pixel: deflate does best on them
  // (remapped, the same picture came out up to 9 % larger). In cells of 8,
  // two to four colours take one or two bits a pixel, as a cell's pixels
  // then fill whole bytes (in cells of 9 a cell's pattern repeats only
  // every fourth or eighth cell, and the picture grows). Other colours
  // each once, eight bits a pixel; RGB past 256.
  std::vector<png_colour> png_palette;
  std::vector<uint8_t> index_of(colours, 0);
  bool rgb = false;
  for (std::size_t i = 0; i < colours && !rgb; ++i) {
    if (!shown[i]) continue;
    const rgb8& c = looks.palette[i];
    std::size_t k = 0;
    while (k < png_palette.size() &&
           (png_palette[k].red != c.red || png_palette[k].green != c.green ||
            png_palette[k].blue != c.blue))
      ++k;
    if (k == 256) {
      rgb = true;
    } else {
      if (k == png_palette.size())
        png_palette.push_back({c.red, c.green, c.blue});
      index_of[i] = static_cast<uint8_t>(k);
    }
  }
  bool text_colours_only = colours >= 16;
  for (std::size_t i = 16; i < colours; ++i)
    if (shown[i]) text_colours_only = false;
  int depth = 0;
  if (glyphs.width() == 8 && png_palette.size() <= 4) {
    depth = png_palette.size() <= 2 ? 1 : 2;
  } else if (text_colours_only) {
    depth = 4;
    png_palette.clear();
    for (std::size_t i = 0; i < 16; ++i) {
      const rgb8& c = looks.palette[i];
      png_palette.push_back({c.red, c.green, c.blue});
      index_of[i] = static_cast<uint8_t>(i);
    }
  } else if (!rgb) {
    depth = 8;
  }
  if (png_palette.empty()) png_palette.push_back({0, 0, 0});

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
  const int bytes_a_pixel = depth == 0 ? 3 : 1;
  std::vector<uint8_t> base(depth > 0 && depth < 8 && scale > 1
                                ? static_cast<std::size_t>(base_width) * scale
                                : 0);
  std::vector<uint8_t> line(
      static_cast<std::size_t>(base_width) * scale * bytes_a_pixel + 1);
  const png_job job = {
      out,
      &source,
      &glyphs,
      depth,
      index_of.data(),
      looks.palette.data(),
      png_palette.data(),
      static_cast<int>(png_palette.size()),
      scale,
      static_cast<uint32_t>(base_width * scale),
      static_cast<uint32_t>(tall * scale),
      base_height,
      base.data(),
      line.data(),
      varied_cells * 8 >= static_cast<uint64_t>(source.rows()) * looks.width};
  if (job.width == 0 || job.height == 0) return false;
  return encode(job) && std::fflush(out) == 0 && !std::ferror(out);
}
