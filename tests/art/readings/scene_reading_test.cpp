// The scene's reading: bytes in, the canvas's cells out, rule by rule.
#include "art/readings/scene_reading.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

#define E "\x1b"

struct read_result {
  std::vector<std::string> rows;  // glyphs, trailing spaces dropped
  std::vector<picture_cell> cells;
  std::vector<rgb8> palette;
  int width = 0;
  bool cut = false;

  const picture_cell& at(int x, int y) const {
    return cells[static_cast<std::size_t>(y) * width + x];
  }
  rgb8 fg(int x, int y) const { return palette[at(x, y).fg]; }
  rgb8 bg(int x, int y) const { return palette[at(x, y).bg]; }
};

// bytes read whole, or fed a byte at a time.
read_result read(const std::string& bytes, int width = 80, scene_options o = {},
                 int max_rows = 1000, bool byte_by_byte = false) {
  packed_picture p(width, max_rows);
  if (byte_by_byte) {
    scene_reader r(p, o);
    for (char b : bytes) r.feed(std::string_view(&b, 1));
    r.finish();
  } else {
    read_scene(bytes, o, p);
  }
  read_result out;
  out.width = width;
  out.palette = p.looks().palette;
  out.cut = p.looks().cut;
  for (int r = 0; r < p.rows(); ++r) {
    const picture_cell* row = p.row(r);
    out.cells.insert(out.cells.end(), row, row + width);
    std::string text;
    for (int x = 0; x < width; ++x)
      text += static_cast<char>(row[x].glyph() & 255);
    text.erase(text.find_last_not_of(' ') + 1);
    out.rows.push_back(text);
  }
  return out;
}

std::string row_of(char c, int n) { return std::string(n, c); }

struct glyph_case {
  const char* rule;
  std::string bytes;
  std::vector<std::string> rows;
  int width = 80;
};

// What each rule does to the glyphs and where they go.
TEST(SceneReading, GlyphsGoWhereTheRulesSay) {
  const std::string full = row_of('a', 80);
  const glyph_case cases[] = {
      {"a full line and CR LF make no empty row", full + "\r\nb", {full, "b"}},
      {"the next glyph after the last column wraps", full + "b", {full, "b"}},
      {"after the last column moves start at the row below",
       full + E "[5Cb" + full.substr(6) + E "[Ac",
       {full, "c    b" + full.substr(6)}},
      {"and erases act there, leaving CR LF as it was",
       full + E "[K" E "[1K\r\nb",
       {full, "b"}},
      {"a tab there too", full + "\tb", {full, "        b"}},
      {"without wrap the last column is written over",
       E "[?7l" + full + "bc",
       {row_of('a', 79) + "c"}},
      {"wrap on again", E "[?7l" E "[?7h" + full + "b", {full, "b"}},
      {"CR goes to column 1", "abc\rX", {"Xbc"}},
      {"LF goes down and to column 1", "abc\nX", {"abc", "X"}},
      {"TAB goes to the next multiple of 8", "a\tb\tc", {"a       b       c"}},
      {"TAB stops at the last column", "\t\t\tx", {"           x"}, 12},
      {"other control bytes are glyphs",
       std::string("\x01\x07\x08\x0c\x7f\x00\x1c", 7),
       {std::string("\x01\x07\x08\x0c\x7f\x00\x1c", 7)}},
      {"byte 26 ends the text",
       "ab\x1a"
       "cd",
       {"ab"}},
      {"parameters of any length", E "[0000000000000005Cx", {"     x"}},
      {"values past the canvas are clamped",
       E "[99999999999999999999Cx",
       {row_of(' ', 79) + "x"}},
      {"sequences that do not draw are consumed",
       E "[?25l" E "[=1h" E "[1 q" E "[5n" E "[20t" E "[>0c" E "[!p" E
         "[6;2:3zx",
       {"x"}},
      {"other escape sequences are consumed", E "7" E "(B" E "Mx", {"x"}},
      {"an escape before anything else is a glyph", E "\x80", {"\x1b\x80"}},
      {"a control byte ends a sequence unfinished", E "[1\x01m", {"\x01m"}},
      {"cursor up, down, forward, back",
       "a" E "[Bb" E "[2Ac" E "[3Dd" E "[10Ce",
       {"d c" + row_of(' ', 8) + "e", " b"}},
      {"up stops at the top, back at the left", E "[5A" E "[5Dx", {"x"}},
      {"forward stops at the last column",
       E "[200Cxy",
       {row_of(' ', 79) + "x", "y"}},
      {"next and previous line", "ab" E "[2Ec" E "[Fd", {"ab", "d", "c"}},
      {"column and row",
       E "[5Gx" E "[3dy" E "[1;1Hz" E "[2;3fw",
       {"z   x", "  w", "     y"}},
      {"H without parameters homes, 0 counts as 1",
       "abc" E "[Hx" E "[0;0Hy",
       {"ybc"}},
      {"save and restore",
       "ab" E "[s" E "[3Bcd" E "[ue",
       {"abe", "", "", "  cd"}},
      {"erase to the end of the line", "abcdef" E "[3D" E "[K", {"abc"}},
      {"erase to the start of the line", "abcdef" E "[3D" E "[1K", {"    ef"}},
      {"erase the line", "abcdef" E "[2Kx", {"      x"}},
      {"erase characters", "abcdef" E "[5D" E "[2X", {"a  def"}},
      {"insert characters", "abcdef" E "[5D" E "[2@", {"a  bcde"}, 7},
      {"delete characters", "abcdef" E "[5D" E "[2P", {"adef"}},
      {"erase below", "abc\r\ndef\r\nghi" E "[2;2H" E "[J", {"abc", "d", ""}},
      {"erase above",
       "abc\r\ndef\r\nghi" E "[2;2H" E "[1J",
       {"", "  f", "ghi"}},
      {"erase all on black starts the canvas afresh",
       "abc\r\ndef" E "[2Jx",
       {"x"}},
      {"control strings are consumed",
       E "]0;title\x07" E "P+q" E "\\" E "_app" E "\\x",
       {"x"}},
      {"insert lines", "a\r\nb\r\nc" E "[2;1H" E "[L", {"a", "", "b", "c"}},
      {"delete lines", "a\r\nb\r\nc" E "[2;1H" E "[M" E "[1;1Hx", {"x", "c"}},
      {"ANSI music is skipped whole",
       "a" E "[MFT120O3L8CDEF#G.\x0e"
       "b",
       {"ab"}},
      {"music after ESC[N too",
       "a" E "[NMS o2c+d-\x0e"
       "b",
       {"ab"}},
      {"ESC[M and text is a deleted line",
       "a\r\nb" E "[1;1H" E "[MDAB!",
       {"DAB!"}},
      {"a canvas of another width",
       row_of('a', 45),
       {row_of('a', 40), "aaaaa"},
       40},
  };
  for (const glyph_case& c : cases) {
    SCOPED_TRACE(c.rule);
    EXPECT_EQ(read(c.bytes, c.width).rows, c.rows);
    // The same fed a byte at a time.
    EXPECT_EQ(read(c.bytes, c.width, {}, 1000, true).rows, c.rows);
  }
}

constexpr rgb8 black = {0, 0, 0}, grey = {170, 170, 170},
               white = {255, 255, 255}, red = {170, 0, 0},
               bright_red = {255, 85, 85}, blue = {0, 0, 170},
               bright_blue = {85, 85, 255}, brown = {170, 85, 0},
               yellow = {255, 255, 85}, dark_grey = {85, 85, 85};

struct colour_case {
  const char* rule;
  std::string bytes;
  rgb8 fg, bg;
  bool blink = false;
  bool ice = false;
};

// The colours of the first cell, "x", after the SGR sequences.
TEST(SceneReading, GraphicRenditionGivesTheCellsColours) {
  const colour_case cases[] = {
      {"the default", "x", grey, black},
      {"ANSI colour numbers", E "[31;44mx", red, blue},
      {"bold brightens", E "[1;31mx", bright_red, black},
      {"bold twice is bold", E "[1;1;31mx", bright_red, black},
      {"bold before the colour", E "[1m" E "[34mx", bright_blue, black},
      {"22, 21 and 2 end bold", E "[1;31;22mx", red, black},
      {"21", E "[1;31;21mx", red, black},
      {"2", E "[1;31;2mx", red, black},
      {"blink", E "[5;31mx", red, black, true},
      {"6 blinks too", E "[6mx", grey, black, true},
      {"25 ends blink", E "[5;25mx", grey, black},
      {"blink with iCE brightens the background", E "[5;44mx", grey,
       bright_blue, false, true},
      {"?33h turns iCE on", E "[?33h" E "[5;44mx", grey, bright_blue},
      {"?33l turns it off", E "[?33l" E "[5;44mx", grey, blue, true, true},
      {"reverse", E "[1;31;44;7mx", bright_blue, red},
      {"27 ends reverse", E "[7;27mx", grey, black},
      {"conceal", E "[31;44;8mx", blue, blue},
      {"28 reveals", E "[31;8;28mx", red, black},
      {"39 and 49 are the defaults", E "[31;44;39;49mx", grey, black},
      {"0 resets everything", E "[1;5;7;31;44;0mx", grey, black},
      {"an empty parameter is 0", E "[31;;44mx", grey, blue},
      {"90-97 are bright", E "[91mx", bright_red, black},
      {"100-107 are bright backgrounds", E "[104mx", grey, bright_blue},
      {"38;5 under 16 is a text colour", E "[38;5;9mx", bright_red, black},
      {"48;5 too", E "[48;5;3mx", grey, brown},
      {"38;5 of the cube", E "[38;5;196mx", {255, 0, 0}, black},
      {"48;5 of the greys", E "[48;5;232mx", grey, {8, 8, 8}},
      {"38;2", E "[38;2;1;2;3mx", {1, 2, 3}, black},
      {"48;2", E "[48;2;250;128;7mx", grey, {250, 128, 7}},
      {"38:2:R:G:B", E "[38:2:1:2:3mx", {1, 2, 3}, black},
      {"38:2::R:G:B with a colour space", E "[38:2::4:5:6mx", {4, 5, 6}, black},
      {"24-bit values are clamped", E "[38;2;999;300;256mx", white, black},
      {"24-bit, then a text colour", E "[38;2;1;2;3;44mx", {1, 2, 3}, blue},
      {"ESC[1;R;G;Bt foreground", E "[1;10;20;30tx", {10, 20, 30}, black},
      {"ESC[0;R;G;Bt background", E "[0;10;20;30tx", grey, {10, 20, 30}},
      {"bold leaves 24-bit colours", E "[1;38;2;1;2;3mx", {1, 2, 3}, black},
      {"a text colour after 24-bit", E "[38;2;1;2;3m" E "[33mx", brown, black},
      {"bright yellow", E "[1;33mx", yellow, black},
      {"bold black is dark grey", E "[1;30mx", dark_grey, black},
  };
  for (const colour_case& c : cases) {
    SCOPED_TRACE(c.rule);
    const read_result r = read(c.bytes, 80, {.ice = c.ice});
    ASSERT_EQ(r.rows.size(), 1u);
    EXPECT_EQ(r.at(0, 0).glyph(), 'x');
    EXPECT_EQ(r.fg(0, 0), c.fg);
    EXPECT_EQ(r.bg(0, 0), c.bg);
    EXPECT_EQ(r.at(0, 0).blinks(), c.blink);
  }
}

// Erases take the background they are made in; on black, rows below the
// canvas stay unmade.
TEST(SceneReading, ErasesPaintTheBackgroundAndGrowOnlyWhenSeen) {
  const read_result blue_bar = read("a\r\n" E "[44m" E "[K");
  ASSERT_EQ(blue_bar.rows.size(), 2u);
  for (int x = 0; x < 80; ++x) EXPECT_EQ(blue_bar.bg(x, 1), blue) << x;
  EXPECT_EQ(read("a\r\n\r\n" E "[K" E "[J" E "[X").rows.size(), 1u);
  // ESC[2J in a colour paints every row the canvas has.
  const read_result cleared = read("a\r\nb" E "[41m" E "[2J" E "[m");
  ASSERT_EQ(cleared.rows, (std::vector<std::string>{"", ""}));
  EXPECT_EQ(cleared.bg(79, 1), red);
  // A glyph far down makes the rows between.
  EXPECT_EQ(read(E "[30Bx").rows.size(), 31u);
  // An empty text makes no row: the caller adds the one blank row.
  EXPECT_TRUE(read("").rows.empty());
  EXPECT_TRUE(read(E "[2J" E "[10B").rows.empty());
}

// Rows past the canvas's limit are left out and the picture says so.
TEST(SceneReading, RowsPastTheLimitAreCut) {
  const read_result r = read(E "[99999999Bx" E "[Hy", 80, {}, 5);
  EXPECT_TRUE(r.cut);
  EXPECT_EQ(r.rows, (std::vector<std::string>{"y"}));
  std::string lines;
  for (int i = 0; i < 8; ++i) lines += std::to_string(i) + "\r\n";
  const read_result tall = read(lines, 80, {}, 5);
  EXPECT_TRUE(tall.cut);
  EXPECT_EQ(tall.rows, (std::vector<std::string>{"0", "1", "2", "3", "4"}));
  EXPECT_FALSE(read(lines, 80, {}, 8).cut);
}

// A music string that never ends in byte 14 is read as text; one longer
// than any tune is too.
TEST(SceneReading, UnfinishedMusicIsText) {
  EXPECT_EQ(read("a\r\nb" E "[1;1H" E "[MCDE").rows,
            (std::vector<std::string>{"CDE"}));
  EXPECT_EQ(read(E "[N" + row_of('C', 2000)).rows.size(), 25u);
}

// Many colours: each exact up to the most a packed cell indexes, the
// nearest there is after that.
TEST(SceneReading, ColoursPastTheMostTakeTheNearest) {
  std::string bytes;
  for (int i = 0; i < 2100; ++i)
    bytes += E "[38;2;" + std::to_string(i / 256) + ";" +
             std::to_string(i % 256) + ";7mx";
  const read_result r = read(bytes);
  EXPECT_EQ(r.palette.size(), packed_picture::most_colours);
  EXPECT_EQ(r.fg(0, 0), (rgb8{0, 0, 7}));
  EXPECT_EQ(r.fg(2031 % 80, 2031 / 80), (rgb8{7, 239, 7}));
  // 2032 colours took the entries after the 16 text colours; the next ones
  // show their nearest.
  EXPECT_EQ(r.fg(2099 % 80, 2099 / 80), (rgb8{7, 51, 7}));
}

}  // namespace
