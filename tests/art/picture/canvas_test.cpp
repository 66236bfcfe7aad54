#include "art/picture/canvas.h"

#include <gtest/gtest.h>

namespace {

TEST(Canvas, StartsEmptyInTheStandardColours) {
  picture p;
  p.cells.resize(3);
  p.cut = true;
  canvas c(p, 132, 100);
  EXPECT_EQ(p.width, 132);
  EXPECT_EQ(p.rows(), 0);
  EXPECT_FALSE(p.cut);
  ASSERT_EQ(p.palette.size(), 16u);
  EXPECT_EQ(p.palette[0], (rgb8{0, 0, 0}));
  EXPECT_EQ(p.palette[6], (rgb8{170, 85, 0}));  // brown, not dark yellow
  EXPECT_EQ(p.palette[9], (rgb8{85, 85, 255}));
  EXPECT_EQ(p.palette[15], (rgb8{255, 255, 255}));
}

TEST(Canvas, GrowsDownToTheRowAskedForWithBlankCells) {
  picture p;
  canvas c(p, 4, 10);
  picture_cell* cell = c.at(3, 2);
  ASSERT_NE(cell, nullptr);
  *cell = {'x', 14, 1};
  EXPECT_EQ(p.rows(), 3);
  EXPECT_EQ(p.row(2)[3], (picture_cell{'x', 14, 1}));
  for (int i = 0; i < 11; ++i) EXPECT_EQ(p.cells[i], canvas::blank) << i;
  // Asking for a row above adds nothing.
  EXPECT_NE(c.at(0, 0), nullptr);
  EXPECT_EQ(p.rows(), 3);
}

TEST(Canvas, OffTheCanvasOrPastTheLimitIsNoCell) {
  picture p;
  canvas c(p, 4, 2);
  EXPECT_EQ(c.at(4, 0), nullptr);
  EXPECT_EQ(c.at(-1, 0), nullptr);
  EXPECT_EQ(c.at(0, -1), nullptr);
  EXPECT_FALSE(p.cut);
  EXPECT_EQ(c.at(0, 2), nullptr);
  EXPECT_TRUE(p.cut);
  EXPECT_EQ(p.rows(), 2);
}

TEST(Canvas, TakesEachColourOnceAfterTheTextColours) {
  picture p;
  canvas c(p, 1, 1);
  const uint16_t a = c.colour({1, 2, 3});
  const uint16_t b = c.colour({4, 5, 6});
  EXPECT_EQ(a, 16);
  EXPECT_EQ(b, 17);
  EXPECT_EQ(c.colour({1, 2, 3}), a);
  ASSERT_EQ(p.palette.size(), 18u);
  EXPECT_EQ(p.palette[17], (rgb8{4, 5, 6}));
}

TEST(Canvas, AFullPaletteSharesItsLastIndex) {
  picture p;
  canvas c(p, 1, 1);
  for (int i = 16; i < 65536; ++i)
    c.colour({static_cast<uint8_t>(i >> 16), static_cast<uint8_t>(i >> 8),
              static_cast<uint8_t>(i)});
  ASSERT_EQ(p.palette.size(), 65536u);
  EXPECT_EQ(c.colour({200, 201, 202}), 65535);
  EXPECT_EQ(p.palette.size(), 65536u);
}

}  // namespace
