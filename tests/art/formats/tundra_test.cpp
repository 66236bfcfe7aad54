#include "art/formats/tundra.h"

#include <gtest/gtest.h>

#include "art/picture/canvas.h"
#include "formats_support.h"

namespace {

using namespace formats_test;

const std::string header = "\x18TUNDRA24";

std::string at(uint32_t row, uint32_t column) {
  return "\x01" + big32(row) + big32(column);
}
std::string colour(int r, int g, int b) { return bytes({0, r, g, b}); }
std::string foreground(int character, const std::string& c) {
  return bytes({2, character}) + c;
}
std::string background(int character, const std::string& c) {
  return bytes({4, character}) + c;
}
std::string both(int character, const std::string& fg, const std::string& bg) {
  return bytes({6, character}) + fg + bg;
}

TEST(Tundra, BlackOnBlackUntilAColourIsSet) {
  picture p;
  ASSERT_EQ(read_tundra(header + "ab", {}, p), "");
  ASSERT_TRUE(has_shape(p, 80, 1));
  const uint16_t black = p.cells[0].fg;
  ASSERT_LT(black, p.palette.size());
  EXPECT_EQ(p.palette[black], (rgb8{0, 0, 0}));
  EXPECT_EQ(p.cells[0], (picture_cell{'a', black, black}));
  EXPECT_EQ(p.cells[1], (picture_cell{'b', black, black}));
}

TEST(Tundra, ColourCommandsDrawTheirCharacterIn24BitColour) {
  const std::string file = header + foreground('a', colour(1, 2, 3)) + "b" +
                           background('c', colour(200, 100, 50)) +
                           both('d', colour(9, 8, 7), colour(1, 2, 3)) +
                           foreground(1, colour(9, 8, 7)) +
                           background(6, colour(1, 2, 3)) + bytes({3, 5, 0});
  picture p;
  ASSERT_EQ(read_tundra(file, {}, p), "");
  ASSERT_TRUE(has_shape(p, 80, 1));
  const auto rgb = [&](int x, bool fg) {
    const uint16_t i = fg ? p.cells[x].fg : p.cells[x].bg;
    EXPECT_LT(i, p.palette.size());
    return i < p.palette.size() ? p.palette[i] : rgb8{};
  };
  const rgb8 black{0, 0, 0};
  EXPECT_EQ(glyph_rows(p)[0].substr(0, 9),
            std::string("abcd") + bytes({1, 6, 3, 5, 0}));
  const rgb8 want[9][2] = {
      {{1, 2, 3}, black},          {{1, 2, 3}, black},
      {{1, 2, 3}, {200, 100, 50}}, {{9, 8, 7}, {1, 2, 3}},
      {{9, 8, 7}, {1, 2, 3}},      {{9, 8, 7}, {1, 2, 3}},
      {{9, 8, 7}, {1, 2, 3}},      {{9, 8, 7}, {1, 2, 3}},
      {{9, 8, 7}, {1, 2, 3}},
  };
  for (int x = 0; x < 9; ++x) {
    EXPECT_EQ(rgb(x, true), want[x][0]) << x;
    EXPECT_EQ(rgb(x, false), want[x][1]) << x;
  }
  // Each colour once after the text colours: black, then three more.
  EXPECT_EQ(p.palette.size(), 16u + 4u);
}

TEST(Tundra, PositionsRowsAndColumnsFromTheTop) {
  picture p;
  ASSERT_EQ(
      read_tundra(header + "a" + at(2, 5) + "b" + at(0, 79) + "cd", {}, p), "");
  ASSERT_TRUE(has_shape(p, 80, 3));
  EXPECT_EQ(p.row(0)[0].glyph(), 'a');
  EXPECT_EQ(p.row(2)[5].glyph(), 'b');
  EXPECT_EQ(p.row(0)[79].glyph(), 'c');
  EXPECT_EQ(p.row(1)[0].glyph(), 'd');
  EXPECT_EQ(p.row(1)[1], canvas::blank);
}

TEST(Tundra, TheHintedWidthAndTheRowLimit) {
  picture p;
  ASSERT_EQ(read_tundra(header + std::string(50, 'w'), {.width = 40}, p), "");
  EXPECT_TRUE(has_shape(p, 40, 2));
  ASSERT_EQ(read_tundra(header + at(4000000000u, 0) + "x", {.max_rows = 5}, p),
            "");
  EXPECT_TRUE(has_shape(p, 80, 5));
  EXPECT_TRUE(p.cut);
  ASSERT_EQ(read_tundra(header, {}, p), "");
  EXPECT_TRUE(has_shape(p, 80, 0));
}

TEST(Tundra, Refusals) {
  struct test_case {
    std::string file;
    format_hints hints;
    const char* reason;
  };
  const test_case cases[] = {
      {header.substr(0, 8), {}, "too short for a TundraDraw header"},
      {"\x17TUNDRA24", {}, "not a TundraDraw file"},
      {"\x18TUNDRA25", {}, "not a TundraDraw file"},
      {header + at(0, 80), {}, "a position past the right edge"},
      {header + at(0, 40), {.width = 40}, "a position past the right edge"},
      {header + at(0, 1).substr(0, 8), {}, "a command past the end"},
      {header + foreground('a', colour(1, 2, 3)).substr(0, 5),
       {},
       "a command past the end"},
      {header + background('a', colour(1, 2, 3)).substr(0, 5),
       {},
       "a command past the end"},
      {header + both('a', colour(1, 2, 3), colour(1, 2, 3)).substr(0, 9),
       {},
       "a command past the end"},
      {header, {.width = 4097}, "a width outside 1 to 4096"},
  };
  for (const test_case& t : cases) {
    picture p;
    EXPECT_EQ(read_tundra(t.file, t.hints, p), t.reason);
  }
}

}  // namespace
