#include "art/formats/pcboard.h"

#include <gtest/gtest.h>

#include "formats_support.h"

namespace {

using namespace formats_test;

// Rows as text, cut to the first columns; short rows are blank beyond.
std::vector<std::string> rows_of(const picture& p, std::size_t columns) {
  std::vector<std::string> rows = glyph_rows(p);
  for (std::string& row : rows) row.resize(columns);
  return rows;
}

TEST(PcBoard, TextAndItsControlBytes) {
  struct test_case {
    const char* what;
    std::string text;
    std::vector<std::string> rows;
  };
  const test_case cases[] = {
      {"text", "Hi there", {"Hi there  "}},
      {"CR to the row's start", "abc\rX", {"Xbc       "}},
      {"LF down and to the row's start",
       "abc\nX",
       {"abc       ", "X         "}},
      {"CR LF", "ab\r\ncd\r\n", {"ab        ", "cd        "}},
      {"blank rows between",
       "a\r\n\r\n\r\nb",
       {"a         ", "          ", "          ", "b         "}},
      {"TAB to the next multiple of 8", "a\tb\tc", {"a       b "}},
      {"other control bytes are glyphs",
       bytes({1, 7, 8, 27, 127}),
       {"\x01\x07\x08\x1b\x7f     "}},
      {"the end of text",
       "ab\x1A"
       "cd",
       {"ab        "}},
      {"an 80-column row then CR LF leaves no blank row",
       std::string(80, '=') + "\r\nx",
       {"==========", "x         "}},
      {"a character after the last column wraps",
       std::string(80, '=') + "xy",
       {"==========", "xy        "}},
      {"@CLS@ starts afresh", "ab\r\ncd@CLS@e", {"e         "}},
      {"@cls@ in any case", "ab@cls@e", {"e         "}},
      {"@POS:n@ advances to column n", "ab@POS:6@c", {"ab   c    "}},
      {"@POS:n@ never goes back", "abcdef@POS:2@g", {"abcdefg   "}},
      {"unknown codes are text", "@USER@ @POS:@ @POS:x@ @X1", {"@USER@ @PO"}},
      {"@X with other than hex digits is text", "@XG1@X1", {"@XG1@X1   "}},
  };
  for (const test_case& t : cases) {
    SCOPED_TRACE(t.what);
    picture p;
    ASSERT_EQ(read_pcboard(t.text, {}, p), "");
    EXPECT_EQ(p.width, 80);
    EXPECT_EQ(rows_of(p, 10), t.rows);
  }
}

TEST(PcBoard, PosIsHeldAtTheLastColumnAndTabStopsThere) {
  picture p;
  ASSERT_EQ(
      read_pcboard("@POS:200@a\r\n" + std::string(78, '-') + "\tb", {}, p), "");
  ASSERT_TRUE(has_shape(p, 80, 2));
  EXPECT_EQ(p.row(0)[79].glyph(), 'a');
  EXPECT_EQ(p.row(1)[79].glyph(), 'b');
}

TEST(PcBoard, ColourCodes) {
  struct test_case {
    const char* what;
    std::string text;
    format_hints hints;
    std::vector<picture_cell> cells;
  };
  const test_case cases[] = {
      {"grey on black at first", "a", {}, {{'a', 7, 0}}},
      {"background then foreground",
       "@X1Fa@X4eb@xa0c",
       {.ice = true},
       {{'a', 15, 1}, {'b', 14, 4}, {'c', 0, 10}}},
      {"backgrounds 8-F blink",
       "@XC7a@X8Fb",
       {},
       {cell_of('a', 0xC7), cell_of('b', 0x8F)}},
      {"or are bright with ice",
       "@XC7a@X8Fb",
       {.ice = true},
       {{'a', 7, 12}, {'b', 15, 8}}},
      {"@X00 and @XFF are colours like the others",
       "@X00a@XFFb",
       {.ice = true},
       {{'a', 0, 0}, {'b', 15, 15}}},
      {"colours go on past @CLS@", "@X2Ax@CLS@y", {}, {{'y', 10, 2}}},
  };
  for (const test_case& t : cases) {
    SCOPED_TRACE(t.what);
    picture p;
    ASSERT_EQ(read_pcboard(t.text, t.hints, p), "");
    ASSERT_TRUE(has_shape(p, 80, 1));
    EXPECT_EQ(std::vector<picture_cell>(p.cells.begin(),
                                        p.cells.begin() + t.cells.size()),
              t.cells);
  }
}

TEST(PcBoard, TheHintedWidthAndTheRowLimit) {
  picture p;
  ASSERT_EQ(read_pcboard(std::string(50, 'w'), {.width = 40}, p), "");
  EXPECT_TRUE(has_shape(p, 40, 2));
  ASSERT_EQ(read_pcboard("1\r\n2\r\n3\r\n4", {.max_rows = 2}, p), "");
  EXPECT_TRUE(has_shape(p, 80, 2));
  EXPECT_TRUE(p.cut);
  ASSERT_EQ(read_pcboard("1\r\n2\r\n3@CLS@4", {.max_rows = 2}, p), "");
  EXPECT_TRUE(has_shape(p, 80, 1));
  EXPECT_FALSE(p.cut);
  ASSERT_EQ(read_pcboard("", {}, p), "");
  EXPECT_TRUE(has_shape(p, 80, 0));
  EXPECT_EQ(read_pcboard("a", {.width = 5000}, p), "a width outside 1 to 4096");
}

}  // namespace
