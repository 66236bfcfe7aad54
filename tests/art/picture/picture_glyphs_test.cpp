#include "art/picture/picture_glyphs.h"

#include <gtest/gtest.h>

namespace {

picture_font own_font(int count, int height, bool nine_wide) {
  picture_font f;
  f.count = count;
  f.height = height;
  f.nine_wide = nine_wide;
  for (int g = 0; g < count; ++g)
    for (int y = 0; y < height; ++y)
      f.own.push_back(static_cast<uint8_t>(g + y));
  return f;
}

TEST(PictureGlyphs, AFaceIsItsOwnSizeAndRows) {
  for (glyph_face face : {glyph_face::vga9, glyph_face::vga8, glyph_face::cga,
                          glyph_face::vga9x8}) {
    picture_font f;
    f.face = face;
    f.nine_wide = face != glyph_face::vga9;  // not asked of a face
    const face_size s = cell_size(f);
    EXPECT_EQ(s.width, size_of(face).width);
    EXPECT_EQ(s.height, size_of(face).height);
    for (int y = 0; y < s.height; ++y)
      EXPECT_EQ(glyph_row(f, 0xC4, y), glyph_bits(face, 0xC4, y));
  }
}

TEST(PictureGlyphs, AnOwnFontIsEightOrNineWide) {
  const picture_font eight = own_font(512, 14, false);
  EXPECT_EQ(cell_size(eight).width, 8);
  EXPECT_EQ(cell_size(eight).height, 14);
  EXPECT_EQ(glyph_row(eight, 0x41, 3), 0x44);
  EXPECT_EQ(glyph_row(eight, 0x1C1, 0), 0xC1);

  const picture_font nine = own_font(512, 14, true);
  EXPECT_EQ(cell_size(nine).width, 9);
  // The ninth column repeats the eighth for 0xC0-0xDF in either half only.
  EXPECT_EQ(glyph_row(nine, 0xC0, 1), 0xC1 << 1 | 1);
  EXPECT_EQ(glyph_row(nine, 0x1C0, 1), 0xC1 << 1 | 1);
  EXPECT_EQ(glyph_row(nine, 0xC0, 0), 0xC0 << 1);
  EXPECT_EQ(glyph_row(nine, 0xE0, 1), 0xE1 << 1);
  EXPECT_EQ(glyph_row(nine, 0x41, 0), 0x41 << 1);
}

TEST(PictureGlyphs, GlyphsPastAnOwnFontAreBlank) {
  const picture_font f = own_font(256, 8, false);
  EXPECT_EQ(glyph_row(f, 0x1FF, 0), 0);
  EXPECT_EQ(glyph_row(f, 0xFF, 0), 0xFF);
}

}  // namespace
