// The text screen model: writing, wrapping, scrolling, windows, cursor,
// attribute bits, colour registers.
#include "console/screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/cells.h"
#include "support/screen_expect.h"

namespace {

class Screen : public ::testing::Test {
 protected:
  void SetUp() override { reset_console(); }
};

TEST_F(Screen, StartsAsAFreshPcConsole) {
  EXPECT_EQ(screen_rows(), 25);
  EXPECT_EQ(window_bottom(), 25);
  EXPECT_EQ(text_attr, 0x07);
  EXPECT_EQ(console.cursor_shape, 0x67);
  EXPECT_TRUE(rows_blank(1, 50, 0x07));
  // Light grey (colour 7) and brown (colour 6, register 20).
  const palette_entry grey = read_palette_entry(7);
  EXPECT_EQ(grey.red, 42);
  EXPECT_EQ(grey.green, 42);
  EXPECT_EQ(grey.blue, 42);
  const palette_entry brown = read_palette_entry(20);
  EXPECT_EQ(brown.red, 42);
  EXPECT_EQ(brown.green, 21);
  EXPECT_EQ(brown.blue, 0);
  const palette_entry white = read_palette_entry(63);
  EXPECT_EQ(white.red, 63);
  EXPECT_EQ(white.blue, 63);
}

TEST_F(Screen, TextModeClearsAndRestoresStandardRegisters) {
  text_attr = 0x1E;
  write_text("abc");
  write_palette_entry(7, 1, 2, 3);
  set_window(10, 10, 20, 20);
  set_text_mode(50);
  EXPECT_EQ(screen_rows(), 50);
  EXPECT_EQ(window_bottom(), 50);
  EXPECT_EQ(text_attr, 0x07);
  EXPECT_EQ(char_at(1, 1), ' ');
  EXPECT_EQ(attr_at(1, 1), 0x07);
  EXPECT_EQ(read_palette_entry(7).red, 42);
  EXPECT_EQ(cursor_column(), 1);
  EXPECT_EQ(cursor_row(), 1);
  set_text_mode(25);
  EXPECT_EQ(window_bottom(), 25);
}

TEST_F(Screen, TextWrapsAtTheRightEdgeAndScrollsAtTheBottomRightCell) {
  move_cursor(1, 1);
  write_char('T');
  move_cursor(79, 2);
  write_text("AB");
  EXPECT_EQ(char_at(79, 2), 'A');
  EXPECT_EQ(char_at(80, 2), 'B');
  EXPECT_EQ(cursor_column(), 1);
  EXPECT_EQ(cursor_row(), 3);

  move_cursor(80, 25);
  text_attr = 0x1F;
  write_char('Z');
  // Writing the last cell scrolled the screen at once.
  EXPECT_EQ(char_at(80, 24), 'Z');
  EXPECT_EQ(char_at(80, 25), ' ');
  EXPECT_EQ(attr_at(1, 25), 0x1F);     // the new row is blank in text_attr
  EXPECT_EQ(text_at(79, 1, 2), "AB");  // row 2 moved up to row 1
  EXPECT_EQ(char_at(1, 1), ' ');       // and row 1 is gone
  EXPECT_EQ(cursor_column(), 1);
  EXPECT_EQ(cursor_row(), 25);
}

TEST_F(Screen, ScrollingStaysInsideASmallerWindow) {
  for (int y = 1; y <= 25; ++y) {
    move_cursor(1, y);
    write_char(static_cast<uint8_t>('a' + y - 1));
  }
  set_window(1, 5, 40, 7);
  EXPECT_EQ(window_bottom(), 7);
  write_text("\r\n\r\n\r\n");  // three line feeds from the window's top row
  // Rows 5..7 scrolled one row: row 5 now holds what row 6 held.
  EXPECT_EQ(char_at(1, 5), 'f');
  EXPECT_EQ(char_at(1, 6), 'g');
  EXPECT_EQ(char_at(1, 7), ' ');
  EXPECT_EQ(char_at(1, 4), 'd');  // outside the window: untouched
  EXPECT_EQ(char_at(1, 8), 'h');
  EXPECT_EQ(cursor_row(), 3);
  // Wrap at the window's right edge, not the screen's.
  move_cursor(40, 1);
  write_text("XY");
  EXPECT_EQ(char_at(40, 5), 'X');
  EXPECT_EQ(char_at(41, 5), ' ');
  EXPECT_EQ(char_at(1, 6), 'Y');
}

TEST_F(Screen, FiftyRowScreenScrollsAtRowFifty) {
  set_text_mode(50);
  move_cursor(1, 50);
  write_char('q');
  write_text("\n");
  EXPECT_EQ(char_at(1, 49), 'q');
  EXPECT_EQ(cursor_row(), 50);
}

TEST_F(Screen, ControlCharacters) {
  move_cursor(5, 3);
  write_text("ab\b");
  EXPECT_EQ(cursor_column(), 6);
  EXPECT_EQ(char_at(6, 3), 'b');  // BS erases nothing
  move_cursor(1, 3);
  write_char(8);
  EXPECT_EQ(cursor_column(), 1);  // never past the left edge
  EXPECT_EQ(cursor_row(), 3);
  move_cursor(30, 3);
  write_char(13);
  EXPECT_EQ(cursor_column(), 1);
  EXPECT_EQ(cursor_row(), 3);
  move_cursor(30, 3);
  write_char(10);
  EXPECT_EQ(cursor_column(), 30);  // LF keeps the column
  EXPECT_EQ(cursor_row(), 4);
  write_char(7);
  EXPECT_EQ(cursor_column(), 30);
  EXPECT_EQ(char_at(30, 4), ' ');
  write_char(0);  // other control bytes are drawn
  EXPECT_EQ(char_at(30, 4), 0);
  EXPECT_EQ(cursor_column(), 31);
}

TEST_F(Screen, WindowAndCursorRules) {
  struct {
    int l, t, r, b;
    bool accepted;
  } cases[] = {
      {1, 1, 80, 25, true},  {10, 5, 20, 6, true},  {5, 5, 5, 5, true},
      {0, 1, 80, 25, false}, {1, 0, 80, 25, false}, {1, 1, 81, 25, false},
      {1, 1, 80, 26, false}, {20, 5, 10, 6, false}, {10, 6, 20, 5, false},
  };
  for (const auto& c : cases) {
    reset_console();
    set_window(2, 2, 3, 3);
    set_window(c.l, c.t, c.r, c.b);
    if (c.accepted) {
      EXPECT_EQ(window_bottom(), c.b);
      EXPECT_EQ(console.cur_x, c.l);
      EXPECT_EQ(console.cur_y, c.t);
    } else {
      EXPECT_EQ(window_bottom(), 3)
          << c.l << "," << c.t << "," << c.r << "," << c.b;
    }
  }
  set_text_mode(50);
  set_window(1, 26, 80, 50);
  EXPECT_EQ(window_bottom(), 50);
  // Cursor positions are relative to the window; moves outside are ignored.
  set_window(11, 6, 30, 10);
  move_cursor(3, 2);
  EXPECT_EQ(console.cur_x, 13);
  EXPECT_EQ(console.cur_y, 7);
  EXPECT_EQ(cursor_column(), 3);
  EXPECT_EQ(cursor_row(), 2);
  for (auto [c, r] : {std::pair{0, 1}, {1, 0}, {21, 1}, {1, 6}, {-3, 2}}) {
    move_cursor(c, r);
    EXPECT_EQ(cursor_column(), 3);
    EXPECT_EQ(cursor_row(), 2);
  }
  move_cursor(20, 5);
  EXPECT_EQ(cursor_column(), 20);
  EXPECT_EQ(cursor_row(), 5);
}

TEST_F(Screen, ClearWindowAndToEndOfLine) {
  for (int y = 1; y <= 25; ++y) {
    move_cursor(1, y);
    write_text(std::string(79, 'x'));
  }
  set_window(5, 5, 10, 6);
  text_attr = 0x4E;
  move_cursor(3, 2);
  clear_to_eol();
  // Row 6 from column 5: the window's columns 3 to 6 blanked.
  EXPECT_TRUE(shows({.column = 5,
                     .row = 6,
                     .glyphs = {"xx    x"},
                     .attrs = {"ggnnnng"},
                     .keys = {{'g', 0x07}, {'n', 0x4E}}}));
  EXPECT_EQ(cursor_column(), 3);
  clear_window();
  EXPECT_TRUE(shows(
      {.column = 4, .row = 5, .glyphs = {"x      x", "x      x", "xxxxxxxx"}}));
  EXPECT_EQ(cursor_column(), 1);
  EXPECT_EQ(cursor_row(), 1);
}

TEST_F(Screen, ForegroundAndBackgroundBits) {
  struct {
    uint8_t before;
    int fg;
    uint8_t after;
  } fg_cases[] = {
      {0x07, 12, 0x0C}, {0x47, 15, 0x4F}, {0xC7, 3, 0x43},
      {0x47, 16, 0xC0}, {0x07, 28, 0x8C}, {0x17, 0x84, 0x94},
  };
  for (const auto& c : fg_cases) {
    text_attr = c.before;
    set_foreground(c.fg);
    EXPECT_EQ(text_attr, c.after) << c.fg;
  }
  struct {
    uint8_t before;
    int bg;
    uint8_t after;
  } bg_cases[] = {
      {0x07, 4, 0x47},
      {0x8F, 7, 0xFF},
      {0xF1, 0, 0x81},
      {0x07, 12, 0x47},
  };
  for (const auto& c : bg_cases) {
    text_attr = c.before;
    set_background(c.bg);
    EXPECT_EQ(text_attr, c.after) << c.bg;
  }
}

TEST_F(Screen, PaletteRegistersHoldSixBits) {
  write_palette_entry(200, 70, 63, 1);
  const palette_entry e = read_palette_entry(200);
  EXPECT_EQ(e.red, 70 & 63);
  EXPECT_EQ(e.green, 63);
  EXPECT_EQ(e.blue, 1);
}

// Rows leaving the top of the screen are told, in order, before they go;
// a window below the top row scrolls nothing off the screen.
TEST_F(Screen, ScrollObserverSeesEachRowThatLeavesTheTop) {
  std::vector<std::string> gone;
  set_scroll_observer(
      [](const uint8_t* row, void* ctx) {
        std::string s;
        for (int x = 0; x < 80; ++x) s.push_back(static_cast<char>(row[2 * x]));
        static_cast<std::vector<std::string>*>(ctx)->push_back(s);
      },
      &gone);
  for (char c : std::string("ABC")) {
    write_char(static_cast<uint8_t>(c));
    write_char(13);
    write_char(10);
  }
  for (int i = 0; i < 22; ++i) write_char(10);
  ASSERT_EQ(gone.size(), 1u);
  EXPECT_EQ(gone[0], "A" + std::string(79, ' '));
  write_char(10);
  ASSERT_EQ(gone.size(), 2u);
  EXPECT_EQ(gone[1].substr(0, 1), "B");

  set_window(1, 2, 80, 25);
  for (int i = 0; i < 30; ++i) write_char(10);
  EXPECT_EQ(gone.size(), 2u);

  reset_console();  // a fresh console has no observer
  for (int i = 0; i < 30; ++i) write_char(10);
  EXPECT_EQ(gone.size(), 2u);
}

}  // namespace
