// The PC faces' glyph cells as the build rasterised them.
#include "console/pictures/glyph_faces.h"

#include <gtest/gtest.h>

namespace {

constexpr glyph_face all_faces[] = {glyph_face::vga9, glyph_face::vga8,
                                    glyph_face::cga, glyph_face::vga9x8};

TEST(GlyphFaces, BlankAndFullBlockFillTheirCells) {
  for (glyph_face f : all_faces) {
    const face_size s = size_of(f);
    const uint16_t full = static_cast<uint16_t>((1u << s.width) - 1);
    for (int y = 0; y < s.height; ++y) {
      EXPECT_EQ(glyph_bits(f, 0xDB, y), full) << "row " << y;
      EXPECT_EQ(glyph_bits(f, 0x20, y), 0) << "row " << y;
      EXPECT_EQ(glyph_bits(f, 0x00, y), 0) << "row " << y;
    }
  }
}

// The half blocks split the cell between them, upper rows and lower rows.
TEST(GlyphFaces, HalfBlocksSplitTheCell) {
  for (glyph_face f : all_faces) {
    const face_size s = size_of(f);
    const uint16_t full = static_cast<uint16_t>((1u << s.width) - 1);
    bool lower_started = false;
    for (int y = 0; y < s.height; ++y) {
      const uint16_t upper = glyph_bits(f, 0xDF, y),
                     lower = glyph_bits(f, 0xDC, y);
      EXPECT_EQ(upper ^ lower, full) << "row " << y;
      if (lower) lower_started = true;
      EXPECT_EQ(upper == 0, lower_started) << "row " << y;
    }
    EXPECT_EQ(glyph_bits(f, 0xDF, 0), full);
    EXPECT_EQ(glyph_bits(f, 0xDC, s.height - 1), full);
  }
}

// The ninth column repeats the eighth for 0xC0 to 0xDF only.
TEST(GlyphFaces, NinthColumnFollowsTheVgaRule) {
  for (int c = 0; c < 256; ++c) {
    const bool line_drawing = c >= 0xC0 && c <= 0xDF;
    for (int y = 0; y < 8; ++y) {
      const uint16_t eight = cga_rows[c][y];
      const uint16_t nine =
          glyph_bits(glyph_face::vga9x8, static_cast<uint8_t>(c), y);
      EXPECT_EQ(nine >> 1, eight) << c;
      EXPECT_EQ(nine & 1, line_drawing ? (eight & 1) : 0) << c;
    }
  }
  // A horizontal line joins its neighbour; a letter keeps its gap.
  EXPECT_EQ(glyph_bits(glyph_face::vga9, 0xC4, 7), 0x1FF);
  for (int y = 0; y < 16; ++y)
    EXPECT_EQ(glyph_bits(glyph_face::vga9, 'H', y) & 1, 0);
}

// The 9-dot face is drawn in its own right, not the 8-dot face widened.
TEST(GlyphFaces, NineDotFaceIsNotTheEightDotFaceWidened) {
  int differ = 0;
  for (int c = 0; c < 256; ++c)
    for (int y = 0; y < 16; ++y)
      if (glyph_bits(glyph_face::vga9, static_cast<uint8_t>(c), y) !=
          widen_to_nine(vga8_rows[c][y], static_cast<uint8_t>(c))) {
        ++differ;
        break;
      }
  EXPECT_GE(differ, 10);
  EXPECT_LE(differ, 60);
}

}  // namespace
