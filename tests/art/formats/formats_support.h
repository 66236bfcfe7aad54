// What the format readers' tests share: files spelt out as bytes, and
// pictures read back as rows of glyphs and as cells.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "art/formats/format_hints.h"
#include "art/picture/picture.h"

namespace formats_test {

// Bytes from numbers 0-255.
std::string bytes(std::initializer_list<int> values);
// A little-endian word and a big-endian 32-bit number.
std::string word(unsigned w);
std::string big32(uint32_t n);
std::string repeat(const std::string& s, std::size_t n);

// A font of glyphs rows of height in which no two rows are alike.
std::string numbered_font(int glyphs, int height);
// count colour registers of three 6-bit components, register r being
// (r, 63 - r, 4r mod 64); with high_bits the bytes' top two bits are set,
// which readers must ignore.
std::string registers(int count, bool high_bits = false);
// Register r of registers() as 8-bit RGB: each component's top two bits
// repeated below its six.
rgb8 register_rgb(int r);

// Each row of p as its glyphs, one char a cell (glyphs 0-255).
std::vector<std::string> glyph_rows(const picture& p);

// The cell a character in an attribute makes, bit 7 as blink or a bright
// background.
picture_cell cell_of(int glyph, int attribute, bool ice = false);

// p's shape: width, rows, and that cells fill the rows exactly.
testing::AssertionResult has_shape(const picture& p, int width, int rows);

}  // namespace formats_test

void PrintTo(const picture_cell& c, std::ostream* os);
void PrintTo(const rgb8& c, std::ostream* os);
