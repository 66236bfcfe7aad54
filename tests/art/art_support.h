// What the qorart tests share: art drawn into pictures, pictures written
// as their expected cells (rows of glyphs and attribute keys), PNG bytes
// decoded back into pixels, and the standard colours spelt out.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "art/picture/picture_source.h"
#include "art/readings/gallery_reading.h"
#include "console/pictures/glyph_faces.h"

namespace art_support {

// The 16 text colours of a PC with its standard registers, as 8-bit RGB.
struct rgb {
  int r, g, b;
  bool operator==(const rgb&) const = default;
};
extern const rgb standard_colours[16];
// The colour number of an RGB value, -1 for none of the 16.
int colour_number(rgb c);

// Rows of cells, 80 a row: character then attribute.
using cells = std::vector<uint8_t>;

// A picture written as rows: glyphs (code page 437 glyphs in UTF-8, one a
// cell) and attribute keys (one a cell, standing for keys[key]). Short
// rows go on in blanks (' ' in blank_attr).
struct picture_rows {
  std::vector<std::string> glyphs;
  std::vector<std::string> attrs = {};
  std::map<char, uint8_t> keys = {};
  uint8_t blank_attr = 0x00;
};
cells cells_of(const picture_rows& rows);

// A picture's rows kept whole.
picture whole_of(const picture_source& source);

// The picture the gallery's reading draws of bytes, written to ART.ANS in
// the current directory first.
picture draw(const std::string& bytes, const drawing_options& o = {});
// The cells of a picture 80 columns wide in the 16 text colours: the
// attribute's bit 7 blink, or with a bright background the background's
// bright half.
cells cells_of(const picture& p);

// Rows compared as glyphs and attributes; a failure lists every row that
// differs, wanted against got.
testing::AssertionResult same_cells(const cells& got, const cells& want);

// Bytes of a PNG decoded to 8-bit RGB, with what its header says.
struct decoded_png {
  int width = 0, height = 0;
  int bit_depth = 0, colour_type = 0;
  int palette_entries = 0;
  std::vector<uint8_t> pixels;  // width * height * 3, red, green, blue
  rgb at(int x, int y) const {
    const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 3;
    return {pixels[i], pixels[i + 1], pixels[i + 2]};
  }
};
// Fails the test (and returns an empty image) when bytes are no PNG.
decoded_png decode_png(const std::string& bytes);

// What write puts into a stream, as bytes.
std::string written_by(const std::function<void(std::FILE*)>& write);

// The PNG qorart writes of a picture, drawn in face.
std::string png_of(const picture& p, glyph_face face);

// Every pixel of image against the cells drawn in face: the glyph's bits
// in the foreground's colour, the rest in the background's (bit 7 a
// bright background with ice, else blink shown in its visible phase).
testing::AssertionResult pixels_match(const decoded_png& image,
                                      const cells& want, glyph_face face,
                                      bool ice = false);

// Text of a file, as written.
std::string read_file(const std::string& name);
void write_file(const std::string& name, const std::string& bytes);

}  // namespace art_support
