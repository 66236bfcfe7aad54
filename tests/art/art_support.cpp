/*
 * Carries test art between three forms: pictures, rows of 160 bytes (80 pairs of character and
 * attribute), and decoded PNG pixels. Art bytes go through a file and the gallery reading into a
 * picture, which is flattened to cells and compared with cells built from hand-written rows. For
 * images, a picture is written as a PNG into memory, decoded again and checked pixel by pixel
 * against the wanted cells. Several helpers report bad input as test failures themselves and then
 * carry on, so they belong inside a running test.
 */
#include "art_support.h"

#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "art/picture/packed_picture.h"
#include "art/readings/art_file.h"
#include "art/writers/png_writer.h"
#include "console/cp437.h"
#include "console/files.h"
#include "console/utf8.h"
#include "support/screen_expect.h"

namespace art_support {

// Indexed by the colour half of an attribute, so the order matters: 4 is red and 12 bright red.
// Entry 6 breaks the pattern with green at 85 instead of 170.
const rgb standard_colours[16] = {
    {0, 0, 0},     {0, 0, 170},    {0, 170, 0},    {0, 170, 170},
    {170, 0, 0},   {170, 0, 170},  {170, 85, 0},   {170, 170, 170},
    {85, 85, 85},  {85, 85, 255},  {85, 255, 85},  {85, 255, 255},
    {255, 85, 85}, {255, 85, 255}, {255, 255, 85}, {255, 255, 255},
};

int colour_number(rgb c) {
  for (int i = 0; i < 16; ++i)
    if (standard_colours[i] == c) return i;
  return -1;
}

namespace {

std::string hex(uint8_t v) {
  char b[4];
  std::snprintf(b, sizeof b, "%02X", v);
  return b;
}

// Cell x of row r starts at byte r * 160 + 2 * x; the caller must make sure that row r exists.
std::string row_text(const cells& c, std::size_t r) {
  std::string glyphs, attrs;
  for (int x = 0; x < 80; ++x) {
    char utf8[3];
    glyphs.append(utf8, cp437_utf8(c[r * 160 + 2 * x], utf8));
    attrs += hex(c[r * 160 + 2 * x + 1]);
  }
  return "\"" + glyphs + "\"\n      " + attrs;
}

}  // namespace

// The glyph rows set the height, and cells past column 80 are dropped. A glyph without a code
// becomes '?' after failing the test, so each row still yields 160 bytes.
cells cells_of(const picture_rows& rows) {
  cells out;
  for (std::size_t r = 0; r < rows.glyphs.size(); ++r) {
    const std::u32string glyphs = utf8_to_u32(rows.glyphs[r]);
    const std::string keys = r < rows.attrs.size() ? rows.attrs[r] : "";
    for (std::size_t x = 0; x < 80; ++x) {
      int c = x < glyphs.size() ? unicode_to_cp437(glyphs[x]) : ' ';
      EXPECT_GE(c, 0) << "no code page 437 glyph in row " << r;
      uint8_t attr = rows.blank_attr;
      if (x < keys.size()) {
        const auto k = rows.keys.find(keys[x]);
        EXPECT_NE(k, rows.keys.end()) << "key " << keys[x] << " in row " << r;
        // EXPECT_NE does not stop the function, so the iterator is tested again before it is
        // dereferenced.
        if (k != rows.keys.end()) attr = k->second;
      }
      out.push_back(static_cast<uint8_t>(c < 0 ? '?' : c));
      out.push_back(attr);
    }
  }
  return out;
}

picture whole_of(const picture_source& source) {
  picture p = source.looks();
  p.cells.clear();
  for (int r = 0; r < source.rows(); ++r) {
    const picture_cell* row = source.row(r);
    p.cells.insert(p.cells.end(), row, row + p.width);
  }
  return p;
}

picture draw(const std::string& bytes, const drawing_options& o) {
  write_file("ART.ANS", bytes);
  static pc_file f;
  std::string reason;
  packed_picture p(80, 10000);
  EXPECT_TRUE(open_art_file(f, "ART.ANS", reason)) << reason;
  EXPECT_EQ(read_gallery(f, o, p), 0);
  try_close(f);
  return whole_of(p);
}

// Foreground 4 on background 1 with blink gives 0x04 | 0x10 | 0x80 = 0x94. Foreground 4 on
// background 9 without blink gives 0x94 too, so cells alone cannot tell the two apart.
cells cells_of(const picture& p) {
  EXPECT_EQ(p.width, 80);
  cells out;
  for (const picture_cell& c : p.cells) {
    EXPECT_LT(c.fg, 16);
    EXPECT_LT(c.bg, 16);
    out.push_back(static_cast<uint8_t>(c.glyph()));
    out.push_back(
        static_cast<uint8_t>(c.fg | c.bg << 4 | (c.blinks() ? 0x80 : 0)));
  }
  return out;
}

testing::AssertionResult same_cells(const cells& got, const cells& want) {
  std::ostringstream diff;
  const std::size_t got_rows = got.size() / 160, want_rows = want.size() / 160;
  if (got_rows != want_rows)
    diff << "  " << got_rows << " rows, wanted " << want_rows << "\n";
  for (std::size_t r = 0; r < std::max(got_rows, want_rows); ++r) {
    const std::string g = r < got_rows ? row_text(got, r) : "(none)";
    const std::string w = r < want_rows ? row_text(want, r) : "(none)";
    if (g != w)
      diff << "  row " << r + 1 << "\n    wanted " << w << "\n    got    " << g
           << "\n";
  }
  if (diff.str().empty()) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "\n" << diff.str();
}

decoded_png decode_png(const std::string& bytes) {
  decoded_png d;
  // The header as written: IHDR comes first, right after the signature.
  if (bytes.size() < 33 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 ||
      bytes.compare(12, 4, "IHDR") != 0) {
    ADD_FAILURE() << "not a PNG (" << bytes.size() << " bytes)";
    return d;
  }
  // IHDR's data starts at byte 16 with four bytes each of width and height, which puts the depth
  // at 24 and the colour type at 25. They are taken from the raw bytes because the decoding below
  // converts to 8-bit RGB.
  d.bit_depth = static_cast<uint8_t>(bytes[24]);
  d.colour_type = static_cast<uint8_t>(bytes[25]);
  const auto plte = bytes.find("PLTE");
  if (plte != std::string::npos && plte >= 4) {
    const auto* p = reinterpret_cast<const uint8_t*>(bytes.data() + plte - 4);
    // A chunk's big-endian length stands just before its type, and an entry takes three bytes: a
    // length of 48 means 16 colours.
    d.palette_entries = (p[0] << 24 | p[1] << 16 | p[2] << 8 | p[3]) / 3;
  }
  png_image image = {};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
    ADD_FAILURE() << "libpng cannot read it: " << image.message;
    return d;
  }
  // Must be set before PNG_IMAGE_SIZE, which works out the buffer from the format: three bytes a
  // pixel.
  image.format = PNG_FORMAT_RGB;
  d.width = static_cast<int>(image.width);
  d.height = static_cast<int>(image.height);
  d.pixels.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, d.pixels.data(), 0, nullptr)) {
    ADD_FAILURE() << "libpng cannot decode it: " << image.message;
    d = {};
  }
  png_image_free(&image);
  return d;
}

std::string written_by(const std::function<void(std::FILE*)>& write) {
  char* data = nullptr;
  std::size_t size = 0;
  std::FILE* out = open_memstream(&data, &size);
  write(out);
  // Closing flushes the stream and brings data and size up to date, so it comes before the copy.
  // The buffer is then the caller's to free.
  std::fclose(out);
  std::string bytes(data, size);
  std::free(data);
  return bytes;
}

std::string png_of(const picture& p, glyph_face face) {
  picture in_face = p;
  in_face.font.face = face;
  return written_by([&](std::FILE* out) {
    EXPECT_TRUE(write_png(out, whole_picture(in_face)));
  });
}

testing::AssertionResult pixels_match(const decoded_png& image,
                                      const cells& want, glyph_face face,
                                      bool ice) {
  const face_size s = size_of(face);
  const int rows = static_cast<int>(want.size() / 160);
  // Checked first because at() indexes the pixels without a bounds check.
  if (image.width != 80 * s.width || image.height != rows * s.height)
    return testing::AssertionFailure()
           << image.width << "x" << image.height << " pixels, wanted "
           << 80 * s.width << "x" << rows * s.height;
  int wrong = 0;
  std::ostringstream diff;
  for (int r = 0; r < rows; ++r)
    for (int x = 0; x < 80; ++x) {
      const uint8_t c = want[r * 160 + 2 * x], attr = want[r * 160 + 2 * x + 1];
      const rgb fg = standard_colours[attr & 15];
      // Attribute 0x94 has background 9 with ice, but 1 without, where bit 7 is masked off.
      const rgb bg = standard_colours[ice ? attr >> 4 : (attr >> 4) & 7];
      for (int y = 0; y < s.height; ++y) {
        const unsigned bits = glyph_bits(face, c, y);
        for (int px = 0; px < s.width; ++px) {
          // The leftmost pixel is the highest of the glyph's s.width bits: bit 7 in a face 8 wide.
          const rgb wanted = (bits >> (s.width - 1 - px)) & 1 ? fg : bg;
          const rgb got = image.at(x * s.width + px, r * s.height + y);
          if (got == wanted) continue;
          // Every differing pixel is counted, but just the first five are described.
          if (++wrong <= 5)
            diff << "  cell (" << x + 1 << ", " << r + 1 << ") pixel (" << px
                 << ", " << y << "): wanted colour " << colour_number(wanted)
                 << ", got " << got.r << "," << got.g << "," << got.b << "\n";
        }
      }
    }
  if (wrong == 0) return testing::AssertionSuccess();
  return testing::AssertionFailure() << wrong << " pixels differ\n"
                                     << diff.str();
}

std::string read_file(const std::string& name) {
  std::ifstream f(name, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), {}};
}

// The temporary stream closes at the end of the statement, so draw can open the file straight
// afterwards.
void write_file(const std::string& name, const std::string& bytes) {
  std::ofstream(name, std::ios::binary) << bytes;
}

}  // namespace art_support
