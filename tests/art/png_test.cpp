// qorart png: small art files against their pictures written as cells,
// compared with the decoded PNG pixel for pixel.
#include <gtest/gtest.h>

#include "art_support.h"
#include "support/temp_dir.h"

using namespace art_support;

namespace {

#define E "\x1b"

// Bold, backgrounds, block characters, blink and reverse on two rows.
const std::string colour_art =
    E "[0;1;31mRed" E "[0;44m blue " E "[1;33;42m\xDB\xDC\xDF" E "[0m\r\n" E
      "[5;35;47mBlink" E "[0m " E "[7mrev" E "[0m\r\n";

const picture_rows colour_picture = {{"Red blue █▄▀", "Blink rev"},
                                     {"rrrbbbbbbyyy", "kkkkkwvvv"},
                                     {{'r', 0x0C},
                                      {'b', 0x17},
                                      {'y', 0x2E},
                                      {'k', 0xF5},
                                      {'w', 0x07},
                                      {'v', 0x70}}};

class PngPicture : public testing::Test {
 protected:
  temp_dir dir;
};

TEST_F(PngPicture, EveryFaceDrawsTheCellsInTheStandardColours) {
  const picture p = draw(colour_art);
  ASSERT_TRUE(same_cells(cells_of(p), cells_of(colour_picture)));
  for (glyph_face face :
       {glyph_face::vga9, glyph_face::vga8, glyph_face::cga}) {
    SCOPED_TRACE(static_cast<int>(face));
    const decoded_png image = decode_png(png_of(p, face));
    // An indexed 16-colour picture.
    EXPECT_EQ(image.colour_type, 3);
    EXPECT_EQ(image.bit_depth, 4);
    EXPECT_EQ(image.palette_entries, 16);
    EXPECT_TRUE(pixels_match(image, cells_of(colour_picture), face));
  }
}

// Blinking cells in their visible phase; with ice, bit 7 makes the
// background bright and nothing blinks.
TEST_F(PngPicture, BlinkIsDrawnVisibleOrAsABrightBackground) {
  const decoded_png plain =
      decode_png(png_of(draw(colour_art), glyph_face::vga9));
  const decoded_png ice =
      decode_png(png_of(draw(colour_art, {.ice = true}), glyph_face::vga9));
  EXPECT_TRUE(
      pixels_match(ice, cells_of(colour_picture), glyph_face::vga9, true));
  // The top left pixel of "B" is background: light grey, or white with ice.
  EXPECT_EQ(plain.at(0, 16), (rgb{170, 170, 170}));
  EXPECT_EQ(ice.at(0, 16), (rgb{255, 255, 255}));
  // Its stroke is magenta either way.
  bool magenta = false;
  for (int x = 0; x < 9; ++x)
    for (int y = 16; y < 32; ++y)
      magenta = magenta || plain.at(x, y) == rgb{170, 0, 170};
  EXPECT_TRUE(magenta);
}

// In 9-pixel cells the ninth column repeats the eighth for the
// line-drawing characters, so lines join; for others it stays blank.
TEST_F(PngPicture, NinthColumnJoinsLineDrawingOnly) {
  const picture p = draw(
      "\xC4\xC4\xCD"
      "H\xDB");
  const decoded_png image = decode_png(png_of(p, glyph_face::vga9));
  ASSERT_EQ(image.width, 720);
  int line = -1;
  for (int y = 0; y < 16 && line < 0; ++y)
    if (image.at(0, y) == standard_colours[7]) line = y;
  ASSERT_GE(line, 0) << "no line in the first cell";
  // The two single lines and the double line run on across 27 pixels.
  for (int x = 0; x < 27; ++x)
    EXPECT_EQ(image.at(x, line), standard_colours[7]) << "pixel " << x;
  // H: its ninth column is blank on every row; the full block's is not.
  for (int y = 0; y < 16; ++y) {
    EXPECT_EQ(image.at(3 * 9 + 8, y), standard_colours[0]) << "row " << y;
    EXPECT_EQ(image.at(4 * 9 + 8, y), standard_colours[7]) << "row " << y;
  }
  // The same characters in 8-pixel cells: one column less each.
  const decoded_png eight = decode_png(png_of(p, glyph_face::vga8));
  EXPECT_EQ(eight.width, 640);
  EXPECT_TRUE(pixels_match(eight, cells_of(p), glyph_face::vga8));
}

// The final screen of a 50-row run: 50 rows of cells.
TEST_F(PngPicture, FiftyRowFinalScreenIsFiftyCellsHigh) {
  const picture p = draw(E "[44mX", {.rows = 50, .final_only = true});
  ASSERT_EQ(p.rows(), 50);
  const decoded_png image = decode_png(png_of(p, glyph_face::vga9));
  EXPECT_EQ(image.height, 800);
  EXPECT_EQ(decode_png(png_of(p, glyph_face::cga)).height, 400);
  picture_rows want = {{"X"}, {"b"}, {{'b', 0x17}}};
  want.glyphs.resize(50);
  EXPECT_TRUE(pixels_match(image, cells_of(want), glyph_face::vga9));
}

}  // namespace
