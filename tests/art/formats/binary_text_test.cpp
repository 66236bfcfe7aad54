#include "art/formats/binary_text.h"

#include <gtest/gtest.h>

#include "formats_support.h"

namespace {

using namespace formats_test;

TEST(BinaryText, IsCharacterAndAttributePairsRowAfterRow) {
  struct test_case {
    const char* what;
    std::string file;
    format_hints hints;
    int width, rows;
    std::vector<std::string> glyphs;
  };
  const std::string a_row = repeat("A\x07", 160);
  const test_case cases[] = {
      {"160 columns without a width",
       a_row + "B\x07",
       {},
       160,
       2,
       {std::string(160, 'A'), "B" + std::string(159, ' ')}},
      {"the hinted width", "abcdefgh", {.width = 2}, 2, 2, {"ac", "eg"}},
      {"a last odd byte is no cell",
       "a\x07"
       "b\x07"
       "c",
       {.width = 2},
       2,
       1,
       {"ab"}},
      {"the last row as far as it goes",
       repeat("x\x07", 5),
       {.width = 4},
       4,
       2,
       {"xxxx", "x   "}},
  };
  for (const test_case& t : cases) {
    SCOPED_TRACE(t.what);
    picture p;
    ASSERT_EQ(read_binary_text(t.file, t.hints, p), "");
    EXPECT_TRUE(has_shape(p, t.width, t.rows));
    EXPECT_EQ(glyph_rows(p), t.glyphs);
    EXPECT_FALSE(p.cut);
    EXPECT_TRUE(p.font.own.empty());
    EXPECT_EQ(p.palette.size(), 16u);
  }
}

TEST(BinaryText, AttributesGiveColoursAndBit7BlinkOrBrightBackground) {
  struct test_case {
    int attribute;
    bool ice;
    int fg, bg;
    bool blinks;
  };
  const test_case cases[] = {
      {0x07, false, 7, 0, false}, {0x1F, false, 15, 1, false},
      {0x8F, false, 15, 0, true}, {0xF0, false, 0, 7, true},
      {0x4E, true, 14, 4, false}, {0x8F, true, 15, 8, false},
      {0xF0, true, 0, 15, false},
  };
  for (const test_case& t : cases) {
    SCOPED_TRACE(t.attribute);
    picture p;
    ASSERT_EQ(read_binary_text(bytes({0xDB, t.attribute}),
                               {.width = 1, .ice = t.ice}, p),
              "");
    ASSERT_TRUE(has_shape(p, 1, 1));
    EXPECT_EQ(p.cells[0].glyph(), 0xDB);
    EXPECT_EQ(p.cells[0].fg, t.fg);
    EXPECT_EQ(p.cells[0].bg, t.bg);
    EXPECT_EQ(p.cells[0].blinks(), t.blinks);
  }
}

TEST(BinaryText, RowsPastTheLimitAreCut) {
  picture p;
  ASSERT_EQ(
      read_binary_text(repeat("r\x07", 7), {.width = 2, .max_rows = 3}, p), "");
  EXPECT_TRUE(has_shape(p, 2, 3));
  EXPECT_TRUE(p.cut);
  ASSERT_EQ(
      read_binary_text(repeat("r\x07", 6), {.width = 2, .max_rows = 3}, p), "");
  EXPECT_TRUE(has_shape(p, 2, 3));
  EXPECT_FALSE(p.cut);
}

TEST(BinaryText, Refusals) {
  struct test_case {
    std::string file;
    format_hints hints;
    const char* reason;
  };
  const test_case cases[] = {
      {"", {}, "too short for one cell"},
      {"a", {}, "too short for one cell"},
      {"a\x07", {.width = 4097}, "a width outside 1 to 4096"},
      {"a\x07", {.width = -1}, "a width outside 1 to 4096"},
  };
  for (const test_case& t : cases) {
    picture p;
    EXPECT_EQ(read_binary_text(t.file, t.hints, p), t.reason);
  }
}

}  // namespace
