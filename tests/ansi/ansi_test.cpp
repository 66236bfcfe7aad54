// The escape interpreter, byte streams in and screen cells, attributes and
// cursor out.
#include "ansi/ansi.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ansi/ansi_state.h"
#include "console/cp437.h"
#include "console/host.h"
#include "console/screen.h"
#include "console/test_host/test_host.h"
#include "support/cells.h"
#include "support/screen_expect.h"

namespace {

#define E "\x1b"

const std::string blank80(80, ' ');
const std::string dots80(80, '.');
// 46 or 47 ";" and "31": 48 or 49 parameter characters.
const std::string params48 = E "[" + std::string(46, ';') + "31mX";
const std::string params49 = E "[" + std::string(47, ';') + "31mX";
const std::string drawn49 = E "[" + std::string(47, ';') + "31";

struct cell_expect {
  int column, row;  // screen coordinates
  std::string_view text;
  int attr = -1;  // of every cell of text; -1 is not checked
};

struct screen_case {
  const char* name;
  std::string_view input;
  std::vector<cell_expect> cells;
  int column, row;  // cursor afterwards, window-relative
  int rows = 25;
  int start_column = 1, start_row = 1;  // window-relative
  int win_top = 1, win_bottom = 0;      // 0: the screen's last row
  bool prefill = false;         // every cell '.' in 0x1E before the input
  int window_bottom_after = 0;  // 0: as set up
  int attr_after = -1;          // text_attr afterwards; -1 not checked
};

void PrintTo(const screen_case& c, std::ostream* os) { *os << c.name; }

const screen_case screen_cases[] = {
    // Colours and modifiers.
    {.name = "bold red",
     .input = E "[1;31mX",
     .cells = {{1, 1, "X", 0x0C}},
     .column = 2,
     .row = 1},
    {.name = "bold persists across sequences",
     .input = E "[1mA" E "[32mB",
     .cells = {{1, 1, "A", 0x0F}, {2, 1, "B", 0x0A}},
     .column = 3,
     .row = 1},
    {.name = "blink red",
     .input = E "[5;31mX",
     .cells = {{1, 1, "X", 0x84}},
     .column = 2,
     .row = 1},
    {.name = "blink then a colour keeps blink",
     .input = E "[5mX" E "[32mY",
     .cells = {{1, 1, "X", 0x87}, {2, 1, "Y", 0x82}},
     .column = 3,
     .row = 1},
    {.name = "reverse twice exchanges back",
     .input = E "[7mX" E "[7mY",
     .cells = {{1, 1, "X", 0x70}, {2, 1, "Y", 0x07}},
     .column = 3,
     .row = 1},
    {.name = "reverse is applied once for a run of characters",
     .input = E "[7mXYZ",
     .cells = {{1, 1, "XYZ", 0x70}},
     .column = 4,
     .row = 1},
    {.name = "reverse then a colour exchanges again",
     .input = E "[7mX" E "[31mY",
     .cells = {{1, 1, "X", 0x70}, {2, 1, "Y", 0x47}},
     .column = 3,
     .row = 1},
    {.name = "38 changes no colour but applies the modifiers",
     .input = E "[7mX" E "[38mY",
     .cells = {{1, 1, "X", 0x70}, {2, 1, "Y", 0x07}},
     .column = 3,
     .row = 1},
    {.name = "39 and 48 change nothing",
     .input = E "[32;39;48mX",
     .cells = {{1, 1, "X", 0x02}},
     .column = 2,
     .row = 1},
    {.name = "reset before any character",
     .input = E "[1m" E "[0mX",
     .cells = {{1, 1, "X", 0x07}},
     .column = 2,
     .row = 1},
    {.name = "parameterless m resets",
     .input = E "[1;5;7;31;42mX" E "[mY",
     .cells = {{1, 1, "X", 0x42}, {2, 1, "Y", 0x07}},
     .column = 3,
     .row = 1},
    {.name = "semicolon alone changes nothing",
     .input = E "[1m" E "[;m" E "[32mX",
     .cells = {{1, 1, "X", 0x0A}},
     .column = 2,
     .row = 1},
    {.name = "empty parameter reads as 0",
     .input = E "[1;;5mX",
     .cells = {{1, 1, "X", 0x87}},
     .column = 2,
     .row = 1},
    {.name = "leading zero",
     .input = E "[07mX",
     .cells = {{1, 1, "X", 0x70}},
     .column = 2,
     .row = 1},
    {.name = "three digits with a leading zero are drawn",
     .input = E "[031mX",
     .cells = {{1, 1, E "[031mX", 0x07}},
     .column = 8,
     .row = 1},
    {.name = "earlier parameters apply to a drawn sequence",
     .input = E "[1;100m",
     .cells = {{1, 1, E "[100m", 0x0F}, {7, 1, ".", 0x1E}},
     .column = 7,
     .row = 1,
     .prefill = true},
    {.name = "blink applies to a drawn sequence",
     .input = E "[5;123mX",
     .cells = {{1, 1, E "[123mX", 0x87}},
     .column = 8,
     .row = 1},
    {.name = "block characters in colour",
     .input = E "[1;36;44m\xdb\xdc\xb0",
     .cells = {{1, 1, "\xdb\xdc\xb0", 0x1B}},
     .column = 4,
     .row = 1},

    // Cursor movement.
    {.name = "three-digit count drawn, then one row up",
     .input = E "[100A",
     .cells = {{1, 3, E "[100A", 0x07}},
     .column = 7,
     .row = 2,
     .start_row = 3},
    {.name = "three-digit count drawn in black on black, one column left",
     .input = E "[0;30;40m" E "[250D",
     .cells = {{1, 1, E "[250D", 0x00}},
     .column = 6,
     .row = 1},
    {.name = "four-digit count drawn, then one column right",
     .input = E "[1234C",
     .cells = {{1, 2, E "[1234C", 0x07}},
     .column = 9,
     .row = 2,
     .start_row = 2},
    {.name = "A stops at row 1",
     .input = E "[5A",
     .cells = {},
     .column = 4,
     .row = 1,
     .start_column = 4,
     .start_row = 3},
    {.name = "A counts 1 by default",
     .input = E "[A",
     .cells = {},
     .column = 4,
     .row = 2,
     .start_column = 4,
     .start_row = 3},
    {.name = "B from row 30 of 50 goes up to row 25",
     .input = E "[B",
     .cells = {},
     .column = 7,
     .row = 25,
     .rows = 50,
     .start_column = 7,
     .start_row = 30},
    {.name = "B stops at row 25",
     .input = E "[10B",
     .cells = {},
     .column = 7,
     .row = 25,
     .start_column = 7,
     .start_row = 20},
    {.name = "B past an 18-row window is ignored",
     .input = E "[10B",
     .cells = {},
     .column = 4,
     .row = 10,
     .start_column = 4,
     .start_row = 10,
     .win_top = 5,
     .win_bottom = 22},
    {.name = "B inside an 18-row window",
     .input = E "[5B",
     .cells = {},
     .column = 4,
     .row = 15,
     .start_column = 4,
     .start_row = 10,
     .win_top = 5,
     .win_bottom = 22},
    {.name = "C stops at column 80",
     .input = E "[99C",
     .cells = {},
     .column = 80,
     .row = 2,
     .start_column = 70,
     .start_row = 2},
    {.name = "C with 0 stays",
     .input = E "[0C",
     .cells = {},
     .column = 70,
     .row = 2,
     .start_column = 70,
     .start_row = 2},
    {.name = "D stops at column 1",
     .input = E "[9D",
     .cells = {},
     .column = 1,
     .row = 2,
     .start_column = 5,
     .start_row = 2},
    {.name = "H with a row only",
     .input = E "[5H",
     .cells = {},
     .column = 1,
     .row = 5,
     .start_column = 10,
     .start_row = 10},
    {.name = "H with a column only",
     .input = E "[;5H",
     .cells = {},
     .column = 5,
     .row = 1,
     .start_column = 10,
     .start_row = 10},
    {.name = "H alone homes",
     .input = E "[H",
     .cells = {},
     .column = 1,
     .row = 1,
     .start_column = 10,
     .start_row = 10},
    {.name = "H with zeros homes",
     .input = E "[0;0H",
     .cells = {},
     .column = 1,
     .row = 1,
     .start_column = 3,
     .start_row = 3},
    {.name = "f moves like H",
     .input = E "[12;40f",
     .cells = {},
     .column = 40,
     .row = 12},
    {.name = "H to row 26 refused on a 50-row screen",
     .input = E "[26;1H",
     .cells = {},
     .column = 3,
     .row = 3,
     .rows = 50,
     .start_column = 3,
     .start_row = 3},
    {.name = "H to row 25 column 80 on a 50-row screen",
     .input = E "[25;80H",
     .cells = {},
     .column = 80,
     .row = 25,
     .rows = 50},
    {.name = "H to column 81 refused",
     .input = E "[1;81H",
     .cells = {},
     .column = 3,
     .row = 3,
     .start_column = 3,
     .start_row = 3},
    {.name = "H with a three-digit row draws the sequence and homes",
     .input = E "[100;5H",
     .cells = {{3, 3, E "[100;5H", 0x07}},
     .column = 1,
     .row = 1,
     .start_column = 3,
     .start_row = 3},
    {.name = "H outside a framed window ignored",
     .input = E "[20;1H",
     .cells = {},
     .column = 3,
     .row = 3,
     .start_column = 3,
     .start_row = 3,
     .win_top = 5,
     .win_bottom = 22},
    {.name = "H inside a framed window is window-relative",
     .input = E "[18;2H",
     .cells = {},
     .column = 2,
     .row = 18,
     .win_top = 5,
     .win_bottom = 22},

    // Erasing.
    {.name = "J without a parameter does nothing",
     .input = E "[J",
     .cells = {{1, 1, dots80, 0x1E}, {1, 25, dots80, 0x1E}},
     .column = 5,
     .row = 5,
     .start_column = 5,
     .start_row = 5,
     .prefill = true},
    {.name = "2J blanks the window in background 0 and homes",
     .input = E "[1;33;44mX" E "[2J",
     .cells = {{1, 1, blank80, 0x0E},
               {1, 25, blank80, 0x0E},
               {1, 26, dots80, 0x1E}},
     .column = 1,
     .row = 1,
     .prefill = true,
     .attr_after = 0x0E},
    {.name = "0J blanks whole rows from the cursor's row",
     .input = E "[0J",
     .cells = {{1, 9, dots80, 0x1E},
               {1, 10, blank80, 0x07},
               {1, 25, blank80, 0x07}},
     .column = 5,
     .row = 10,
     .start_column = 5,
     .start_row = 10,
     .prefill = true},
    {.name = "1J blanks whole rows up to the cursor's row",
     .input = E "[1J",
     .cells = {{1, 1, blank80, 0x07},
               {1, 10, blank80, 0x07},
               {1, 11, dots80, 0x1E}},
     .column = 5,
     .row = 10,
     .start_column = 5,
     .start_row = 10,
     .prefill = true},
    {.name = "0J at row 30 of 50 blanks everything, leaves rows 1-25",
     .input = E "[0J",
     .cells = {{1, 1, blank80, 0x07},
               {1, 30, blank80, 0x07},
               {1, 50, blank80, 0x07}},
     .column = 1,
     .row = 1,
     .rows = 50,
     .start_column = 5,
     .start_row = 30,
     .prefill = true,
     .window_bottom_after = 25},
    {.name = "0J in a framed window takes its row as a screen row",
     .input = E "[0J",
     .cells = {{1, 2, dots80, 0x1E},
               {1, 3, blank80, 0x07},
               {1, 25, blank80, 0x07},
               {1, 26, dots80, 0x1E}},
     .column = 3,
     .row = 3,
     .start_column = 3,
     .start_row = 3,
     .win_top = 5,
     .win_bottom = 22,
     .prefill = true,
     .window_bottom_after = 25},
    {.name = "K blanks to the line end; the next character has its colours",
     .input = E "[44mX" E "[KY",
     .cells = {{1, 1, "XY", 0x17},
               {3, 1, std::string_view(blank80).substr(0, 78), 0x07},
               {1, 2, dots80, 0x1E}},
     .column = 3,
     .row = 1,
     .prefill = true,
     .attr_after = 0x17},

    // Saved position.
    {.name = "u with nothing stored",
     .input = E "[u",
     .cells = {},
     .column = 5,
     .row = 6,
     .start_column = 5,
     .start_row = 6},
    {.name = "s then u",
     .input = E "[s" E "[10;10H" E "[u",
     .cells = {},
     .column = 5,
     .row = 6,
     .start_column = 5,
     .start_row = 6},
    {.name = "a second u does nothing",
     .input = E "[s" E "[10;10H" E "[u" E "[20;20H" E "[u",
     .cells = {},
     .column = 20,
     .row = 20,
     .start_column = 5,
     .start_row = 6},
    {.name = "parameters of s are dropped",
     .input = E "[5;5s" E "[1;1H" E "[u",
     .cells = {},
     .column = 5,
     .row = 6,
     .start_column = 5,
     .start_row = 6},

    // The collector.
    {.name = "48 parameter characters run the command",
     .input = params48,
     .cells = {{1, 1, "X", 0x04}},
     .column = 2,
     .row = 1},
    {.name = "49 parameter characters are drawn, the final too",
     .input = params49,
     .cells = {{1, 1, drawn49, 0x07}, {52, 1, "mX", 0x07}},
     .column = 54,
     .row = 1},
    {.name = "ESC ESC draws both",
     .input = E E "[0m",
     .cells = {{1, 1, E E "[0m", 0x07}},
     .column = 6,
     .row = 1},
    {.name = "question mark ends the sequence as text",
     .input = E "[?7h",
     .cells = {{1, 1, E "[?7h", 0x07}},
     .column = 6,
     .row = 1},
    {.name = "ESC inside a sequence",
     .input = E "[12" E "[0mX",
     .cells = {{1, 1, E "[12" E "[0mX", 0x07}},
     .column = 10,
     .row = 1},
    {.name = "a second introducer",
     .input = E "[1[2m",
     .cells = {{1, 1, E "[1[2m", 0x07}},
     .column = 7,
     .row = 1},
    {.name = "ESC and a byte other than [",
     .input = E "A",
     .cells = {{1, 1, E "A", 0x07}},
     .column = 3,
     .row = 1},

    // Control characters.
    {.name = "tab from 1 to 8",
     .input = "\t",
     .cells = {},
     .column = 8,
     .row = 3,
     .start_row = 3},
    {.name = "tab from 8 to 16",
     .input = "\t",
     .cells = {},
     .column = 16,
     .row = 3,
     .start_column = 8,
     .start_row = 3},
    {.name = "tab from 71 to 72",
     .input = "\t",
     .cells = {},
     .column = 72,
     .row = 3,
     .start_column = 71,
     .start_row = 3},
    {.name = "tab from 72 to the next row",
     .input = "\t",
     .cells = {},
     .column = 1,
     .row = 4,
     .start_column = 72,
     .start_row = 3},
    {.name = "tab from 80 to the next row",
     .input = "\t",
     .cells = {},
     .column = 1,
     .row = 4,
     .start_column = 80,
     .start_row = 3},
    {.name = "tab's line end at the bottom keeps the background",
     .input = E "[44m\t",
     .cells = {{1, 24, dots80, 0x1E}, {1, 25, blank80, 0x17}},
     .column = 1,
     .row = 25,
     .start_column = 75,
     .start_row = 25,
     .prefill = true},
    {.name = "line feed at the bottom scrolls in background 0",
     .input = E "[44m\n",
     .cells = {{1, 24, dots80, 0x1E}, {1, 25, blank80, 0x07}},
     .column = 75,
     .row = 25,
     .start_column = 75,
     .start_row = 25,
     .prefill = true,
     .attr_after = 0x07},
    {.name = "carriage return",
     .input = E "[44m\r",
     .cells = {},
     .column = 1,
     .row = 3,
     .start_column = 10,
     .start_row = 3,
     .attr_after = 0x07},
    {.name = "byte 11 homes",
     .input = "\x0b",
     .cells = {},
     .column = 1,
     .row = 1,
     .start_column = 10,
     .start_row = 3},
    {.name = "byte 12 blanks the window in background 0",
     .input = E "[44mX\x0c",
     .cells = {{1, 1, blank80, 0x07}, {1, 25, blank80, 0x07}},
     .column = 1,
     .row = 1,
     .prefill = true},
    {.name = "backspace at (1, 1) does nothing",
     .input = "\b",
     .cells = {{1, 1, ".", 0x1E}},
     .column = 1,
     .row = 1,
     .prefill = true},
    {.name = "backspace at column 1 of row 5 blanks (80, 4)",
     .input = E "[44m\b",
     .cells = {{79, 4, ". ", -1}, {80, 4, " ", 0x17}, {1, 5, ".", 0x1E}},
     .column = 80,
     .row = 4,
     .start_row = 5,
     .prefill = true},
    {.name = "backspace blanks the cell to the left",
     .input = "\b",
     .cells = {{4, 2, " ", 0x07}, {5, 2, ".", 0x1E}},
     .column = 4,
     .row = 2,
     .start_column = 5,
     .start_row = 2,
     .prefill = true,
     .attr_after = 0x07},
    {.name = "text wraps at the window's right edge",
     .input = "ABC",
     .cells = {{79, 1, "AB", 0x07}, {1, 2, "C", 0x07}},
     .column = 2,
     .row = 2,
     .start_column = 79},
};

class AnsiScreen : public ::testing::TestWithParam<screen_case> {};

TEST_P(AnsiScreen, DrawsAndMoves) {
  const screen_case& c = GetParam();
  reset_console();
  ansi_init();
  test_host h;
  const int status = run_program(h, [&] {
    set_text_mode(c.rows);
    if (c.prefill) fill_cells('.', 0x1E);
    set_window(1, c.win_top, 80, c.win_bottom ? c.win_bottom : c.rows);
    move_cursor(c.start_column, c.start_row);
    for (char b : c.input) ansi_put(static_cast<uint8_t>(b));
  });
  ASSERT_EQ(status, 0);
  for (const cell_expect& e : c.cells) {
    screen_area want{
        .column = e.column, .row = e.row, .glyphs = {cp437_to_utf8(e.text)}};
    if (e.attr >= 0) {
      want.attrs = {std::string(e.text.size(), 'a')};
      want.keys = {{'a', static_cast<uint8_t>(e.attr)}};
    }
    EXPECT_TRUE(shows(want));
  }
  EXPECT_EQ(cursor_column(), c.column);
  EXPECT_EQ(cursor_row(), c.row);
  EXPECT_EQ(window_bottom(), c.window_bottom_after
                                 ? c.window_bottom_after
                                 : (c.win_bottom ? c.win_bottom : c.rows));
  if (c.attr_after >= 0) {
    EXPECT_EQ(text_attr, c.attr_after);
  }
  EXPECT_TRUE(h.tones.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AnsiScreen, ::testing::ValuesIn(screen_cases), [](const auto& test) {
      std::string n;
      for (const char* p = test.param.name; *p; ++p)
        n.push_back(std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_');
      return n;
    });

class AnsiInterpreter : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_console();
    ansi_init();
  }
  int feed(std::string_view bytes) {
    return run_program(host, [bytes] {
      for (char b : bytes) ansi_put(static_cast<uint8_t>(b));
    });
  }
  test_host host;
};

TEST_F(AnsiInterpreter, BellSoundsAndDrawsNothing) {
  fill_cells('.', 0x1E);
  move_cursor(7, 4);
  const screen_copy before = screen_copy::now();
  ASSERT_EQ(feed(E "[31m\x07"), 0);
  EXPECT_EQ(screen_copy::now(), before);
  EXPECT_EQ(host.tones, std::vector<unsigned>{2000});
  EXPECT_EQ(host.delays, std::vector<unsigned>{75});
  EXPECT_EQ(host.silences, 1);
  EXPECT_EQ(host.beeps, 0);
  EXPECT_EQ(cursor_column(), 7);
  EXPECT_EQ(cursor_row(), 4);
  // The colours were set for the bell too.
  EXPECT_EQ(text_attr, 0x04);
}

TEST_F(AnsiInterpreter, UnfinishedSequenceCarriesOverBetweenCalls) {
  ASSERT_EQ(feed(E "[3"), 0);
  EXPECT_EQ(ansi_state.pending_seq.view(), E "[3");
  ASSERT_EQ(feed("1mX"), 0);
  EXPECT_EQ(char_at(1, 1), 'X');
  EXPECT_EQ(attr_at(1, 1), 0x04);
  EXPECT_TRUE(ansi_state.pending_seq.empty());
}

TEST_F(AnsiInterpreter, CollectorNeverHoldsMoreThan50) {
  std::string run = E "[";
  run.append(300, '1');
  run.append(";2;3");
  std::size_t longest = 0;
  ASSERT_EQ(run_program(host,
                        [&] {
                          for (char b : run) {
                            ansi_put(static_cast<uint8_t>(b));
                            longest = std::max<std::size_t>(
                                longest, ansi_state.pending_seq.size());
                          }
                        }),
            0);
  EXPECT_EQ(longest, 50u);
  // 300 digits and ";2;3" after ESC "[": 304 characters, drawn at every 51.
  EXPECT_EQ(ansi_state.pending_seq.size(), (2u + 304u) % 51u);
}

TEST_F(AnsiInterpreter, SaveStoresWindowRelativePosition) {
  set_window(1, 5, 80, 22);
  move_cursor(9, 3);
  ASSERT_EQ(feed(E "[s"), 0);
  EXPECT_EQ(ansi_state.saved_col, 9);
  EXPECT_EQ(ansi_state.saved_row, 3);
  ASSERT_EQ(feed(E "[u"), 0);
  EXPECT_EQ(ansi_state.saved_col, -1);
  EXPECT_EQ(ansi_state.saved_row, -1);
}

TEST_F(AnsiInterpreter, InitRestoresTheStartState) {
  ASSERT_EQ(feed(E "[1;5;7;33;41m" E "[s"
                   "X" E "[12"),
            0);
  ansi_init();
  const ansi_state_record& s = ansi_state;
  EXPECT_TRUE(s.pending_seq.empty());
  EXPECT_EQ(s.saved_row, -1);
  EXPECT_EQ(s.saved_col, -1);
  EXPECT_EQ(s.fg, 7);
  EXPECT_EQ(s.bg, 0);
  EXPECT_FALSE(s.attr_dirty || s.bold || s.blink || s.reverse);
  ASSERT_EQ(feed("Y"), 0);
  EXPECT_EQ(attr_at(2, 1), 0x07);
}

TEST_F(AnsiInterpreter, ModifiersAccumulateInStoredColours) {
  // Bold and blink are ORed into fg each time they are applied; reverse
  // exchanges the results.
  ASSERT_EQ(feed(E "[1;5;7mX"), 0);
  EXPECT_EQ(ansi_state.fg, 0);
  EXPECT_EQ(ansi_state.bg, 7 | 8 | 16);
  EXPECT_EQ(attr_at(1, 1), 0x70);
  ASSERT_EQ(feed(E "[1mY"), 0);
  EXPECT_EQ(ansi_state.fg, 31);
  EXPECT_EQ(ansi_state.bg, 8 | 16);
  EXPECT_EQ(attr_at(2, 1), 0x8F);
}

TEST(AnsiColourAttr, MatchesTheConsoleColourCalls) {
  for (int start : {0x00, 0xFF, 0x5A, 0xA5}) {
    for (int fg = 0; fg < 256; ++fg) {
      for (int bg = 0; bg < 256; ++bg) {
        text_attr = static_cast<uint8_t>(start);
        set_foreground(fg);
        set_background(bg);
        ASSERT_EQ(text_attr, ansi_colour_attr(fg, bg))
            << "fg " << fg << " bg " << bg;
      }
    }
  }
}

}  // namespace
