#include "art/formats/icedraw.h"

#include <gtest/gtest.h>

#include "formats_support.h"

namespace {

using namespace formats_test;

// Every glyph draws something but 0 and the space.
const std::string glyphs = [] {
  std::string font = numbered_font(256, 16);
  for (int g : {0, 32}) font.replace(16 * g, 16, 16, '\0');
  return font;
}();

std::string icedraw(unsigned x1, unsigned x2, const std::string& cells) {
  return "\x04"
         "1.4" +
         word(x1) + word(0) + word(x2) + word(24) + cells + glyphs +
         registers(16);
}

std::string run(unsigned count, int character, int attribute) {
  return bytes({1, 0}) + word(count) + bytes({character, attribute});
}

TEST(IceDraw, ItsFontAndPaletteComeLast) {
  picture p;
  ASSERT_EQ(read_icedraw(icedraw(0, 79, "x\x07"), {}, p), "");
  EXPECT_EQ(p.font.count, 256);
  EXPECT_EQ(p.font.height, 16);
  EXPECT_FALSE(p.font.nine_wide);
  EXPECT_EQ(std::string(p.font.own.begin(), p.font.own.end()), glyphs);
  ASSERT_EQ(p.palette.size(), 16u);
  for (int c = 0; c < 16; ++c) EXPECT_EQ(p.palette[c], register_rgb(c)) << c;
}

TEST(IceDraw, CellsAndRunsInTheHeadersWidth) {
  struct test_case {
    const char* what;
    unsigned x1, x2;
    std::string cells;
    std::vector<std::string> glyphs;
  };
  const test_case cases[] = {
      {"pairs",
       0,
       2,
       "a\x07"
       "b\x07"
       "c\x07"
       "d\x07",
       {"abc", "d  "}},
      {"the width is x2 - x1 + 1",
       3,
       4,
       "a\x07"
       "b\x07"
       "c\x07",
       {"ab", "c "}},
      {"a run", 0, 3, "a\x07" + run(5, 'r', 0x07) + "z\x07", {"arrr", "rrz "}},
      {"a run of none", 0, 1, run(0, 'r', 0x07) + "a\x07", {"a "}},
      {"character 1 in colour is no run",
       0,
       1,
       "\x01\x07"
       "b\x07",
       {"\x01"
        "b"}},
      {"a last odd byte is no cell",
       0,
       1,
       "a\x07"
       "b",
       {"a "}},
      {"a single column",
       0,
       0,
       "a\x07"
       "b\x07",
       {"a", "b"}},
  };
  for (const test_case& t : cases) {
    SCOPED_TRACE(t.what);
    picture p;
    ASSERT_EQ(read_icedraw(icedraw(t.x1, t.x2, t.cells), {.width = 80}, p), "");
    EXPECT_EQ(p.width, static_cast<int>(t.x2 - t.x1 + 1));
    EXPECT_EQ(glyph_rows(p), t.glyphs);
  }
}

TEST(IceDraw, BlankRowsAtTheEndAreNoPart) {
  struct test_case {
    const char* what;
    std::string cells;
    int rows;
  };
  const test_case cases[] = {
      {"a run of blanks to the canvas's end",
       "a\x07"
       "b\x07" +
           run(7, 0, 0x07) + run(10, ' ', 0x0F),
       1},
      {"blanks on a background", "a\x07" + run(7, ' ', 0x10), 2},
      {"a glyph that draws", "a\x07" + run(6, ' ', 0x07) + bytes({0xFF, 0x00}),
       2},
      {"blank rows between stay", "a\x07" + run(7, 0, 0) + "b\x07", 3},
      {"nothing but blanks", run(20, 0, 0x07), 0},
  };
  for (const test_case& t : cases) {
    SCOPED_TRACE(t.what);
    picture p;
    ASSERT_EQ(read_icedraw(icedraw(0, 3, t.cells), {}, p), "");
    EXPECT_TRUE(has_shape(p, 4, t.rows));
  }
}

TEST(IceDraw, BackgroundsAreAlwaysBright) {
  picture p;
  ASSERT_EQ(read_icedraw(icedraw(0, 1, bytes({'a', 0x9E}) + run(1, 'b', 0xF0)),
                         {.ice = false}, p),
            "");
  EXPECT_EQ(p.cells[0], (picture_cell{'a', 14, 9}));
  EXPECT_EQ(p.cells[1], (picture_cell{'b', 0, 15}));
}

TEST(IceDraw, RowsPastTheLimitAreCut) {
  picture p;
  ASSERT_EQ(read_icedraw(icedraw(0, 79, run(65535, 'r', 0x07) + "z\x07"),
                         {.max_rows = 10}, p),
            "");
  EXPECT_TRUE(has_shape(p, 80, 10));
  EXPECT_TRUE(p.cut);
  EXPECT_EQ(glyph_rows(p).back(), std::string(80, 'r'));
}

TEST(IceDraw, Refusals) {
  struct test_case {
    std::string file;
    const char* reason;
  };
  const test_case cases[] = {
      {icedraw(0, 79, "").substr(1), "too short for an iCEDraw file"},
      {"", "too short for an iCEDraw file"},
      {icedraw(5, 4, "a\x07"), "a right edge left of the left"},
      {icedraw(0, 4096, "a\x07"), "a width outside 1 to 4096"},
      {icedraw(0, 79, bytes({1, 0, 3, 0, 'r'})), "a run past the end"},
      {icedraw(0, 79, bytes({'a', 7, 1, 0})), "a run past the end"},
  };
  for (const test_case& t : cases) {
    picture p;
    EXPECT_EQ(read_icedraw(t.file, {}, p), t.reason);
  }
}

}  // namespace
