#include "art/formats/artworx.h"

#include <gtest/gtest.h>

#include "formats_support.h"

namespace {

using namespace formats_test;

const std::string glyphs = numbered_font(256, 16);

std::string artworx(const std::string& cells) {
  return "\x01" + registers(64) + glyphs + cells;
}

TEST(ArtWorx, TheTextColoursAreTheEgaRegistersOfItsPalette) {
  picture p;
  ASSERT_EQ(read_artworx(artworx(""), {}, p), "");
  ASSERT_EQ(p.palette.size(), 16u);
  const int registers_shown[16] = {0,  1,  2,  3,  4,  5,  20, 7,
                                   56, 57, 58, 59, 60, 61, 62, 63};
  for (int c = 0; c < 16; ++c)
    EXPECT_EQ(p.palette[c], register_rgb(registers_shown[c])) << c;
  EXPECT_TRUE(has_shape(p, 80, 0));
}

TEST(ArtWorx, ItsFontIs8x16) {
  picture p;
  ASSERT_EQ(read_artworx(artworx("x\x07"), {}, p), "");
  EXPECT_EQ(p.font.count, 256);
  EXPECT_EQ(p.font.height, 16);
  EXPECT_FALSE(p.font.nine_wide);
  EXPECT_EQ(std::string(p.font.own.begin(), p.font.own.end()), glyphs);
}

TEST(ArtWorx, CellsIn80ColumnsWithBrightBackgrounds) {
  const std::string cells =
      bytes({'a', 0xF1, 'b', 0x8E}) + repeat("c\x07", 78) + "d\x9F" + "e";
  for (const format_hints& hints :
       {format_hints{}, format_hints{.width = 40, .ice = false}}) {
    picture p;
    ASSERT_EQ(read_artworx(artworx(cells), hints, p), "");
    ASSERT_TRUE(has_shape(p, 80, 2));
    EXPECT_EQ(p.cells[0], (picture_cell{'a', 1, 15}));
    EXPECT_EQ(p.cells[1], (picture_cell{'b', 14, 8}));
    EXPECT_EQ(p.cells[79], (picture_cell{'c', 7, 0}));
    EXPECT_EQ(p.cells[80], (picture_cell{'d', 15, 9}));
    EXPECT_EQ(p.cells[81], (picture_cell{' ', 7, 0}));  // the odd byte
  }
}

TEST(ArtWorx, RowsPastTheLimitAreCut) {
  picture p;
  ASSERT_EQ(read_artworx(artworx(repeat("c\x07", 241)), {.max_rows = 3}, p),
            "");
  EXPECT_TRUE(has_shape(p, 80, 3));
  EXPECT_TRUE(p.cut);
}

TEST(ArtWorx, TooShortForItsHeader) {
  picture p;
  EXPECT_EQ(read_artworx(artworx("").substr(1), {}, p),
            "too short for an ArtWorx header");
  EXPECT_EQ(read_artworx("", {}, p), "too short for an ArtWorx header");
}

}  // namespace
