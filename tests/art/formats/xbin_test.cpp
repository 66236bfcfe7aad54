#include "art/formats/xbin.h"

#include <gtest/gtest.h>

#include "formats_support.h"

namespace {

using namespace formats_test;

enum { palette = 1, font = 2, compressed = 4, non_blink = 8, glyphs_512 = 16 };

std::string header(unsigned width, unsigned height, int font_height,
                   int flags) {
  return "XBIN\x1A" + word(width) + word(height) + bytes({font_height, flags});
}

std::string read(const std::string& file, picture& p,
                 const format_hints& hints = {}) {
  return read_xbin(file, hints, p);
}

TEST(XBin, PlainCellsInTheHeadersSize) {
  const std::string cells = bytes({'a', 0x07, 'b', 0x1F, 'c', 0x2E,  //
                                   'd', 0x70, 'e', 0x4C, 'f', 0x07});
  picture p;
  // The header's width, whatever the hint; bytes past the picture unread.
  ASSERT_EQ(read(header(3, 2, 16, 0) + cells + "junk", p, {.width = 80}), "");
  ASSERT_TRUE(has_shape(p, 3, 2));
  EXPECT_EQ(glyph_rows(p), (std::vector<std::string>{"abc", "def"}));
  EXPECT_EQ(p.cells[1], cell_of('b', 0x1F));
  EXPECT_EQ(p.cells[3], cell_of('d', 0x70));
  EXPECT_TRUE(p.font.own.empty());  // the face, as the caller chooses
  ASSERT_EQ(p.palette.size(), 16u);
  EXPECT_EQ(p.palette[1], (rgb8{0, 0, 170}));
  EXPECT_FALSE(p.cut);
}

TEST(XBin, ItsPaletteIsSixBitRegisters) {
  picture p;
  ASSERT_EQ(read(header(1, 1, 16, palette) + registers(16, true) + "x\x07", p),
            "");
  ASSERT_EQ(p.palette.size(), 16u);
  for (int c = 0; c < 16; ++c) EXPECT_EQ(p.palette[c], register_rgb(c)) << c;
  // The levels as the art tools give them, the standard ones unchanged.
  const std::pair<int, int> levels[] = {{0, 0},    {1, 4},    {16, 65},
                                        {21, 85},  {32, 130}, {42, 170},
                                        {47, 190}, {63, 255}};
  for (const auto& [six, eight] : levels) {
    ASSERT_EQ(
        read(header(1, 1, 16, palette) +
                 repeat(bytes({six, six | 0x40, six | 0x80}), 16) + "x\x07",
             p),
        "");
    EXPECT_EQ(p.palette[15],
              (rgb8{uint8_t(eight), uint8_t(eight), uint8_t(eight)}))
        << six;
  }
  EXPECT_EQ(glyph_rows(p), (std::vector<std::string>{"x"}));
}

TEST(XBin, ItsFontOfAnyHeight) {
  for (int height : {1, 8, 14, 16, 19, 32}) {
    SCOPED_TRACE(height);
    const std::string glyphs = numbered_font(256, height);
    picture p;
    ASSERT_EQ(read(header(2, 1, height, palette | font) + registers(16) +
                       glyphs + bytes({0xFF, 0x07, 0x00, 0x0F}),
                   p),
              "");
    EXPECT_EQ(p.font.count, 256);
    EXPECT_EQ(p.font.height, height);
    EXPECT_FALSE(p.font.nine_wide);
    EXPECT_EQ(std::string(p.font.own.begin(), p.font.own.end()), glyphs);
    EXPECT_EQ(p.cells[0], cell_of(0xFF, 0x07));
    EXPECT_EQ(p.cells[1], cell_of(0x00, 0x0F));
  }
}

TEST(XBin, With512GlyphsBit3PicksTheSecondHalf) {
  const std::string glyphs = numbered_font(512, 8);
  picture p;
  ASSERT_EQ(read(header(4, 1, 8, font | glyphs_512) + glyphs +
                     bytes({'A', 0x07, 'A', 0x0F, 0xFF, 0x1C, 0, 0x48}),
                 p),
            "");
  EXPECT_EQ(p.font.count, 512);
  EXPECT_EQ(p.font.height, 8);
  EXPECT_EQ(std::string(p.font.own.begin(), p.font.own.end()), glyphs);
  EXPECT_EQ(p.cells[0], (picture_cell{'A', 7, 0}));
  EXPECT_EQ(p.cells[1], (picture_cell{0x141, 7, 0}));
  EXPECT_EQ(p.cells[2], (picture_cell{0x1FF, 4, 1}));
  EXPECT_EQ(p.cells[3], (picture_cell{0x100, 0, 4}));
}

TEST(XBin, TheNonBlinkFlagAloneDecidesBit7) {
  for (bool ice_hint : {false, true}) {
    picture p;
    ASSERT_EQ(read(header(1, 1, 16, 0) + "x\x9C", p, {.ice = ice_hint}), "");
    EXPECT_EQ(p.cells[0], cell_of('x', 0x9C, false));
    EXPECT_TRUE(p.cells[0].blinks());
    ASSERT_EQ(read(header(1, 1, 16, non_blink) + "x\x9C", p, {.ice = ice_hint}),
              "");
    EXPECT_EQ(p.cells[0], (picture_cell{'x', 12, 9}));
  }
}

TEST(XBin, EveryKindOfRun) {
  struct test_case {
    const char* what;
    std::string runs;
    std::vector<picture_cell> cells;
  };
  const test_case cases[] = {
      {"plain",
       bytes({0x01, 'a', 0x07, 'b', 0x1F}),
       {cell_of('a', 0x07), cell_of('b', 0x1F)}},
      {"one character",
       bytes({0x42, 'c', 0x01, 0x02, 0x93}),
       {cell_of('c', 0x01), cell_of('c', 0x02), cell_of('c', 0x93)}},
      {"one attribute, given first",
       bytes({0x82, 0x4E, 'x', 'y', 'z'}),
       {cell_of('x', 0x4E), cell_of('y', 0x4E), cell_of('z', 0x4E)}},
      {"one character and attribute", bytes({0xC3, '#', 0x2A}),
       std::vector<picture_cell>(4, cell_of('#', 0x2A))},
      {"the longest run", bytes({0xFF, 0xB0, 0x08}),
       std::vector<picture_cell>(64, cell_of(0xB0, 0x08))},
  };
  for (const test_case& t : cases) {
    SCOPED_TRACE(t.what);
    const unsigned n = static_cast<unsigned>(t.cells.size());
    picture p;
    ASSERT_EQ(read(header(n, 1, 16, compressed) + t.runs, p), "");
    ASSERT_TRUE(has_shape(p, static_cast<int>(n), 1));
    EXPECT_EQ(p.cells, t.cells);
  }
}

TEST(XBin, RunsGoOnAcrossRows) {
  // 2 + 3 + 3 + 4 cells in rows of 4; non-blink, so bit 7 is background.
  const std::string runs =
      bytes({0x01, 'a', 0x07, 'b', 0x07, 0x42, 'c', 0x01, 0x02, 0x93,  //
             0x82, 0x4E, 'x', 'y', 'z', 0xC3, '#', 0xAA});
  picture p;
  ASSERT_EQ(read(header(4, 3, 16, compressed | non_blink) + runs, p), "");
  ASSERT_TRUE(has_shape(p, 4, 3));
  EXPECT_EQ(glyph_rows(p), (std::vector<std::string>{"abcc", "cxyz", "####"}));
  EXPECT_EQ(p.cells[4], (picture_cell{'c', 3, 9}));
  EXPECT_EQ(p.cells[11], (picture_cell{'#', 10, 10}));
}

TEST(XBin, RowsPastTheLimitAreCutBothWays) {
  const std::string plain = header(2, 3, 16, 0) + repeat("p\x07", 6);
  const std::string runs =
      header(2, 3, 16, compressed) + bytes({0xC5, 'r', 0x07});
  for (const std::string& file : {plain, runs}) {
    picture p;
    ASSERT_EQ(read(file, p, {.max_rows = 2}), "");
    EXPECT_TRUE(has_shape(p, 2, 2));
    EXPECT_TRUE(p.cut);
    ASSERT_EQ(read(file, p, {.max_rows = 3}), "");
    EXPECT_TRUE(has_shape(p, 2, 3));
    EXPECT_FALSE(p.cut);
  }
}

TEST(XBin, AFontHeightWithoutAFontIsNotAsked) {
  picture p;
  EXPECT_EQ(read(header(1, 1, 0, 0) + "x\x07", p), "");
  EXPECT_EQ(read(header(1, 1, 99, 0) + "x\x07", p), "");
}

TEST(XBin, Refusals) {
  struct test_case {
    std::string file;
    const char* reason;
  };
  const std::string glyphs = numbered_font(256, 16);
  const test_case cases[] = {
      {header(1, 1, 16, 0).substr(0, 10), "too short for an XBin header"},
      {"XBIN " + word(1) + word(1) + bytes({16, 0}) + "x\x07",
       "not an XBin file"},
      {"xbin\x1A" + word(1) + word(1) + bytes({16, 0}) + "x\x07",
       "not an XBin file"},
      {header(0, 1, 16, 0), "no picture, only a font or palette"},
      {header(1, 0, 16, font) + glyphs, "no picture, only a font or palette"},
      {header(4097, 1, 16, 0) + repeat("x\x07", 4097),
       "a width outside 1 to 4096"},
      {header(1, 1, 16, glyphs_512) + "x\x07", "512 glyphs without a font"},
      {header(1, 1, 0, font) + "x\x07", "a font height outside 1 to 32"},
      {header(1, 1, 33, font) + "x\x07", "a font height outside 1 to 32"},
      {header(1, 1, 16, palette) + registers(15), "too short for its palette"},
      {header(1, 1, 16, font) + glyphs.substr(1), "too short for its font"},
      {header(1, 1, 16, font | glyphs_512) + glyphs + "x\x07",
       "too short for its font"},
      {header(2, 2, 16, 0) + repeat("x\x07", 3) + "x",
       "header and size disagree"},
      {header(2, 2, 16, compressed) + bytes({0xC2, 'x', 0x07}),
       "header and size disagree"},
      {header(2, 2, 16, compressed) + bytes({0x01, 'x', 0x07, 'y'}),
       "a run past the end"},
      {header(2, 2, 16, compressed) + bytes({0x42, 'x', 0x07}),
       "a run past the end"},
      {header(2, 2, 16, compressed) + bytes({0x82, 0x07, 'x', 'y'}),
       "a run past the end"},
      {header(2, 2, 16, compressed) + bytes({0xC0}), "a run past the end"},
      {header(2, 2, 16, compressed) + bytes({0xC4, 'x', 0x07}),
       "a run past the picture's end"},
  };
  for (const test_case& t : cases) {
    picture p;
    EXPECT_EQ(read(t.file, p), t.reason) << testing::PrintToString(t.file);
  }
}

}  // namespace
