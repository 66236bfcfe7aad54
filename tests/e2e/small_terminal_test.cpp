// Terminals of other sizes than the programs' 80 columns by 25 or 50 rows:
// too small, a notice of what to do in the middle of the last row and what
// fits above it, never garbage; grown back, everything redrawn; larger, the
// screen at the top left and the rest blank.
#include <string>

#include "program_e2e.h"

namespace {

struct size_case {
  const char* name;
  bool form;           // formgen in 50 rows, else qorview
  bool fifty;          // qorview configured for 50 rows
  int columns, rows;   // the terminal, too small
  const char* notice;  // the last row
};

class SmallTerminal : public ProgramE2E,
                      public testing::WithParamInterface<size_case> {};

TEST_P(SmallTerminal, ShowsANoticeAndRedrawsWhenGrown) {
  const size_case c = GetParam();
  const int needed = c.form || c.fifty ? 50 : 25;
  if (c.fifty) write_file("QORVIEW.CFG", "LINES=50\r\n");
  run_options o;
  o.columns = c.columns;
  o.rows = c.rows;
  start(c.form ? formgen_path : qorview_path, o);
  const std::string notice = c.notice;
  if (c.form) {
    ASSERT_TRUE(wait_text("Can you display 50 line ANSi?"));
    type("y");
    keys({"Enter"});
  } else {
    ASSERT_TRUE(wait_text("\u2500\u2500\u2500")) << term().screen_text();
    keys({"Space"});
  }
  // The program's screen, as far as it fits: at 50 rows the form's frame
  // or the menu bar.
  ASSERT_TRUE(wait_screen([&](const pane_screen& s) {
    return s.row_text(c.rows) == notice &&
           (c.form ? s.text(7, 24, 12) == "System Name:"
                   : s.text(4, 2, 11) == "Information");
  })) << term().screen_text();
  // Past the form's fade.
  const pane_screen small = settled_screen(std::chrono::milliseconds(300));
  EXPECT_EQ(small.rows(), c.rows);

  term().resize(80, needed);
  ASSERT_TRUE(wait_screen([&](const pane_screen& s) {
    return c.form ? s.text(7, 24, 12) == "System Name:"
                  : s.text(36, needed - 1, 8) == "Press F1";
  })) << term().screen_text();
  const pane_screen full = settled_screen(std::chrono::milliseconds(300));
  EXPECT_FALSE(full.contains("Enlarge"));
  if (!c.form) {
    EXPECT_EQ(full.text(80, needed, 1), "\u2588");
    EXPECT_EQ(full.text(1, needed - 3, 80), repeat("\u2584", 80));
  }
  // What the small terminal showed was the top-left of this, cell for
  // cell: nothing stray, nothing shifted.
  for (int r = 1; r < c.rows; ++r) {
    for (int col = 1; col <= c.columns; ++col) {
      ASSERT_EQ(small.at(col, r).glyph, full.at(col, r).glyph)
          << col << "," << r << "\n"
          << term().screen_text();
      ASSERT_EQ(small.attr(col, r), full.attr(col, r)) << col << "," << r;
    }
  }
  if (c.form) {
    term().send_keys({"C-c"});
    expect_restored(255, "^C");
  } else {
    escape();
    ASSERT_TRUE(wait_text("Are you sure? (yes/no)"));
    keys({"y"});
    expect_restored(0);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, SmallTerminal,
    testing::Values(
        size_case{"Viewer80x24", false, false, 80, 24,
                  " Terminal is 80x24; qorview needs 80x25. Enlarge the window "
                  "(or use --window)."},
        size_case{"Viewer60x20", false, false, 60, 20,
                  "Terminal is 60x20; qorview needs 80x25. Enlarge the "
                  "window."},
        size_case{"Viewer50RowsIn80x25", false, true, 80, 25,
                  " Terminal is 80x25; qorview needs 80x50. Enlarge the window "
                  "(or use --window)."},
        size_case{"Viewer50RowsIn80x24", false, true, 80, 24,
                  " Terminal is 80x24; qorview needs 80x50. Enlarge the window "
                  "(or use --window)."},
        size_case{"Form50RowsIn80x25", true, false, 80, 25,
                  " Terminal is 80x25; formgen needs 80x50. Enlarge the window "
                  "(or use --window)."}),
    [](const testing::TestParamInfo<size_case>& p) {
      return std::string(p.param.name);
    });

// The row toggle in a 25-row terminal: the notice while at 50 rows, the
// whole screen again at 25.
TEST_F(ProgramE2E, RowToggleInA25RowTerminal) {
  start(qorview_path);
  ASSERT_TRUE(wait_text_at(79, 11, "\u2500"));
  keys({"Space"});
  ASSERT_TRUE(wait_text_at(36, 24, "Press F1"));
  keys({"Right", "Right", "Enter"});
  ASSERT_TRUE(wait_attr_at(31, 12, 0x7F));
  keys({"Enter"});
  ASSERT_TRUE(wait_screen([](const pane_screen& s) {
    return s.row_text(25) ==
           " Terminal is 80x25; qorview needs 80x50. Enlarge the window (or "
           "use --window).";
  })) << term().screen_text();
  // Nothing of the 25-row screen is left below the bar.
  EXPECT_TRUE(screen().blank(1, 5, 80, 20)) << term().screen_text();
  keys({"Enter"});
  ASSERT_TRUE(wait_text_at(36, 24, "Press F1")) << term().screen_text();
  EXPECT_FALSE(screen().contains("Enlarge"));
  ASSERT_TRUE(wait_attr_at(31, 12, 0x7F));
  EXPECT_EQ(screen().text(80, 25, 1), "\u2588");
  escape();
  escape();
  ASSERT_TRUE(wait_text("Are you sure? (yes/no)"));
  keys({"y"});
  expect_restored(0);
}

// A terminal larger than needed: the screen at the top left, the rest
// blank, in both row counts; shrinking it to too small and back redraws.
TEST_F(ProgramE2E, LargerTerminalShowsTheScreenTopLeft) {
  run_options o;
  o.columns = 132;
  o.rows = 60;
  start(qorview_path, o);
  ASSERT_TRUE(wait_text_at(79, 11, "\u2500"));
  keys({"Space"});
  ASSERT_TRUE(wait_text_at(36, 24, "Press F1"));
  const auto expect_rest_blank = [&](int rows) {
    const pane_screen s = screen();
    for (int r = 1; r <= 60; ++r) {
      const std::string t = s.row_text(r);
      if (r > rows) {
        EXPECT_EQ(t, "") << r;
      } else {
        EXPECT_TRUE(s.blank(81, r, 132, r)) << r << ": " << t;
      }
    }
  };
  expect_rest_blank(25);
  keys({"Right", "Right", "Enter", "Enter"});
  ASSERT_TRUE(wait_text_at(36, 49, "Press F1")) << term().screen_text();
  expect_rest_blank(50);
  term().resize(70, 30);
  ASSERT_TRUE(wait_screen([](const pane_screen& s) {
    return s.row_text(30) ==
           "     Terminal is 70x30; qorview needs 80x50. Enlarge the window.";
  })) << term().screen_text();
  term().resize(132, 60);
  ASSERT_TRUE(wait_screen([](const pane_screen& s) {
    return s.text(36, 49, 8) == "Press F1" && !s.contains("Enlarge");
  })) << term().screen_text();
  expect_rest_blank(50);
  ASSERT_TRUE(wait_attr_at(31, 25, 0x7F));
  escape();
  escape();
  ASSERT_TRUE(wait_text("Are you sure? (yes/no)"));
  keys({"y"});
  expect_restored(0);
}

}  // namespace
