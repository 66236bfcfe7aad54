// The command loop walked with key scripts: moves along the bar, the
// pull-downs, item actions, help, the row toggle and the exit question.
#include "viewer/command_loop.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "ansi/ansi_state.h"
#include "console/screen.h"
#include "help_image.h"
#include "support/cells.h"
#include "support/scenario.h"
#include "support/screen_expect.h"
#include "support/temp_dir.h"
#include "viewer/config.h"
#include "viewer/menus.h"
#include "viewer/startup.h"

namespace {

namespace fs = std::filesystem;
using namespace keys;

// Item lines of an open pull-down drawn highlighted, read off the screen.
std::vector<std::string> highlighted_items(uint8_t menu) {
  load_pulldown(menu);
  const int n = line_count(menu);
  const int top = (window_bottom() - 9 - n) / 2 + 5;
  std::vector<std::string> out;
  for (int l = 1; l <= n; ++l) {
    const short_string& line = pulldown_lines[l];
    const int column = 21 + (37 - static_cast<int>(line.len)) / 2;
    if (!line.empty() && text_at(column, top + l, line.len) == line.view() &&
        attr_at(column, top + l) == 0x7F)
      out.emplace_back(line.view());
  }
  return out;
}

// Same picture: a blank shows only its background, so its foreground
// colour may differ.
bool same_look(const screen_copy& a, const screen_copy& b) {
  for (int row = 1; row <= 50; ++row)
    for (int column = 1; column <= 80; ++column) {
      const uint8_t ch = a.char_at(column, row);
      if (ch != b.char_at(column, row)) return false;
      const int mask = ch == ' ' ? 0xF0 : 0xFF;
      if ((a.attr_at(column, row) & mask) != (b.attr_at(column, row) & mask))
        return false;
    }
  return true;
}

// Attribute keys of the menu screen's rows.
const std::map<char, uint8_t> menu_keys = {
    {'F', 0x7F}, {'b', 0x70}, {'d', 0x78}, {'W', 0x0F}};

// A fresh start of the viewer on keys typed ahead, the intro's key first;
// the exit status (keys that run out end it with keys_exhausted_status).
int run_viewer(const std::string& keys) {
  reset_console();
  scenario sc(typed_ahead{keys});
  return sc.run(start_viewer);
}

bool work_area_empty() { return rows_blank(5, window_bottom() - 4, 0x0F); }

// Exactly one menu is not idle: the current one.
void expect_only_current_active(uint8_t menu) {
  for (uint8_t k = 1; k <= 4; ++k)
    if (k != menu) {
      EXPECT_EQ(menu_bar[k].state, idle) << int(k);
    }
  EXPECT_NE(menu_bar[menu].state, idle);
  EXPECT_EQ(menu_bar[5].state, open);
}

struct turn_case {
  const char* what;
  std::string script;
  uint8_t menu;
  menu_state state;
  const char* highlight;  // nullptr: no pull-down on screen
};

class StateTable : public ::testing::TestWithParam<turn_case> {};

TEST_P(StateTable, EndsInTheExpectedState) {
  const turn_case& c = GetParam();
  temp_dir dir;
  ASSERT_EQ(run_viewer("x" + c.script), test_host::keys_exhausted_status);
  EXPECT_EQ(cur_menu, c.menu);
  EXPECT_EQ(menu_bar[c.menu].state, c.state);
  expect_only_current_active(c.menu);
  // The bar box shows the state: sunken when open, raised otherwise.
  const int left[5] = {0, 2, 27, 52, 72};
  EXPECT_EQ(attr_at(left[c.menu], 1), c.state == open ? 0x70 : 0x7F);
  if (c.highlight) {
    EXPECT_EQ(highlighted_items(c.menu), std::vector<std::string>{c.highlight});
  } else {
    EXPECT_TRUE(work_area_empty());
  }
  EXPECT_EQ(screen_rows(), 25);
  EXPECT_FALSE(fs::exists("QORVIEW.CFG"));
}

INSTANTIATE_TEST_SUITE_P(
    Turns, StateTable,
    ::testing::Values(
        turn_case{"start", "", 1, selected, nullptr},
        turn_case{"right", right, 2, selected, nullptr},
        turn_case{"left wraps to Exit", left, 4, selected, nullptr},
        turn_case{"right wraps from Exit", left + right, 1, selected, nullptr},
        turn_case{"two lefts", left + left, 3, selected, nullptr},
        turn_case{"four rights", right + right + right + right, 1, selected,
                  nullptr},
        turn_case{"down opens", down, 1, open, "View Info file"},
        turn_case{"enter opens", enter, 1, open, "View Info file"},
        turn_case{"down moves", down + down, 1, open, "View Member list"},
        turn_case{"down wraps to the first item", down + down + down + down, 1,
                  open, "View Info file"},
        turn_case{"up wraps to the last item", down + up, 1, open,
                  "List Distribution Sites"},
        turn_case{"up moves", down + down + down + up, 1, open,
                  "View Member list"},
        turn_case{"options opens on toggle", right + right + enter, 3, open,
                  "Toggle 25/50 mode"},
        turn_case{"options up wraps to save", right + right + down + up, 3,
                  open, "Save Options"},
        turn_case{"options down wraps from save",
                  right + right + down + up + down, 3, open,
                  "Toggle 25/50 mode"},
        turn_case{"esc closes the box", down + down + esc, 1, selected,
                  nullptr},
        turn_case{"esc again after closing asks", down + esc + esc + "n", 4,
                  selected, nullptr},
        turn_case{"left closes and selects", down + left, 4, selected, nullptr},
        turn_case{"right closes and selects", down + right, 2, selected,
                  nullptr},
        turn_case{"reopening starts at item 4", down + down + down + esc + down,
                  1, open, "View Info file"},
        turn_case{"esc without box asks, no keeps Exit", esc + "n", 4, selected,
                  nullptr},
        turn_case{"down on Exit asks", left + down + "n", 4, selected, nullptr},
        turn_case{"enter on Exit asks", left + enter + esc, 4, selected,
                  nullptr},
        turn_case{"up on Exit", left + up, 4, selected, nullptr},
        turn_case{"up without box", up, 1, selected, nullptr},
        turn_case{"other keys", std::string("a\b\t") + std::string("\0\x44", 2),
                  1, selected, nullptr},
        turn_case{"other keys in a box",
                  down + std::string("a ") + std::string("\0\x47", 2), 1, open,
                  "View Info file"},
        turn_case{"help leaves the selection", f1 + "k", 1, selected, nullptr},
        turn_case{"arrow leaving help does not move", f1 + right, 1, selected,
                  nullptr},
        turn_case{"arrow leaving help in a box", down + f1 + down, 1, open,
                  "View Info file"}),
    [](const ::testing::TestParamInfo<turn_case>& p) {
      std::string n = p.param.what;
      for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

TEST(RunMenus, PutsTheInterpreterInItsInitialState) {
  temp_dir dir;
  reset_console();
  ansi_state.pending_seq = "\x1B[1;3";
  ansi_state.saved_row = 7;
  ansi_state.bold = true;
  ansi_state.fg = 12;
  scenario sc(typed_ahead{"x"});
  sc.run(start_viewer);
  EXPECT_TRUE(ansi_state.pending_seq.empty());
  EXPECT_EQ(ansi_state.saved_row, -1);
  EXPECT_FALSE(ansi_state.bold);
  EXPECT_EQ(ansi_state.fg, 7);
}

TEST(ExitQuestion, StartsOnNoAndLeftOrRightSwitch) {
  temp_dir dir;
  reset_console();
  scenario sc(typed_ahead{"x" + esc + right + left});
  sc.run(start_viewer);
  // Reads: intro, Esc, then in the question: 0 and Right, 0 and Left, end.
  ASSERT_EQ(sc.reads.size(), 7u);
  const screen_copy& asking = sc.reads[2].screen;
  EXPECT_EQ(asking.attr_at(72, 1), 0x70);  // Exit drawn open
  EXPECT_EQ(asking.attr_at(2, 1), 0x7F);   // Information idle again
  EXPECT_EQ(asking.attr_at(4, 2), 0x70);
  // The box's row of the question, on No and then on Yes: only the two
  // words change.
  const std::string question = "▓      Are you sure? (yes/no)        ▓";
  EXPECT_TRUE(
      shows(asking, {.column = 21,
                     .row = 13,
                     .glyphs = {question},
                     .attrs = {"FFFFFFFbbbbbbbbbbbbbbbbbbbFFbFFFFFFFFd"},
                     .keys = menu_keys}));
  EXPECT_TRUE(shows(sc.reads[4].screen,
                    {.column = 21,
                     .row = 13,
                     .glyphs = {question},
                     .attrs = {"FFFFFFFbbbbbbbbbbbbbbbFFFbbbbFFFFFFFFd"},
                     .keys = menu_keys}));
  EXPECT_EQ(sc.reads[6].screen, asking);
}

TEST(ExitQuestion, AsksOnRow26At50Rows) {
  temp_dir dir;
  reset_console();
  temp_dir::write("QORVIEW.CFG", "LINES=50\r\n");
  scenario sc(typed_ahead{"x" + esc + right});
  sc.run(start_viewer);
  ASSERT_EQ(sc.reads.size(), 5u);
  EXPECT_TRUE(shows({.column = 28,
                     .row = 26,
                     .glyphs = {"Are you sure? (yes/no)"},
                     .attrs = {"bbbbbbbbbbbbbbbFFFbbbb"},
                     .keys = menu_keys}));
  EXPECT_EQ(attr_at(43, 13), 0x0F);
}

struct answer_case {
  const char* what;
  std::string answer;
  bool ends;
};

class ExitAnswer : public ::testing::TestWithParam<answer_case> {};

TEST_P(ExitAnswer, EndsOnlyOnYes) {
  const answer_case& c = GetParam();
  for (const std::string& ask : {esc, left + down, left + enter}) {
    temp_dir dir;
    const int status = run_viewer("x" + ask + c.answer);
    if (c.ends) {
      EXPECT_EQ(status, 0);
      EXPECT_TRUE(rows_blank(1, 25, 0x0F));
      EXPECT_EQ(console.cursor_shape, 0x67);
    } else {
      EXPECT_EQ(status, test_host::keys_exhausted_status);
      // Back in the loop: Exit selected, the box wiped.
      EXPECT_EQ(cur_menu, 4);
      EXPECT_EQ(menu_bar[4].state, selected);
      EXPECT_TRUE(work_area_empty());
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Answers, ExitAnswer,
    ::testing::Values(answer_case{"y", "y", true}, answer_case{"Y", "Y", true},
                      answer_case{"y while yes", right + "y", true},
                      answer_case{"enter on yes", right + enter, true},
                      answer_case{"left also switches", left + enter, true},
                      answer_case{"other keys then yes", "q " + right + enter,
                                  true},
                      answer_case{"enter on no", enter, false},
                      answer_case{"back to no", right + right + enter, false},
                      answer_case{"n", "n", false},
                      answer_case{"N", "N", false},
                      answer_case{"n while yes", right + "n", false},
                      answer_case{"esc", esc, false},
                      answer_case{"esc while yes", right + esc, false},
                      answer_case{"up", up, false},
                      answer_case{"down does nothing", down + enter, false},
                      answer_case{"f1 does nothing", f1 + enter, false}),
    [](const ::testing::TestParamInfo<answer_case>& p) {
      std::string n = p.param.what;
      for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

TEST(ExitAnswer, StillAskingWhenDownIsPressed) {
  temp_dir dir;
  run_viewer("x" + esc + down);
  EXPECT_EQ(menu_bar[4].state, open);
  EXPECT_EQ(text_at(28, 13, 22), "Are you sure? (yes/no)");
}

TEST(OptionsItems, TheFourMODAndGeneratorItemsDoNothing) {
  for (int item = 5; item <= 8; ++item) {
    std::string to_item = right + right + down;
    for (int i = 4; i < item; ++i) to_item += down;
    temp_dir dir;
    run_viewer("x" + to_item);
    const screen_copy screen = screen_copy::now();
    run_viewer("x" + to_item + enter);
    EXPECT_EQ(screen_copy::now(), screen) << item;
    EXPECT_EQ(cur_item, item);
    EXPECT_EQ(menu_bar[3].state, open);
    EXPECT_EQ(screen_rows(), 25);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), {}), 0);
  }
}

TEST(Help, ShowsTheNoteAndPutsTheScreenBack) {
  for (const char* config : {"LINES=25\r\n", "LINES=50\r\n"}) {
    temp_dir dir;
    reset_console();
    temp_dir::write("QORVIEW.CFG", config);
    const std::string to_box = right + right + down + down + down;
    scenario sc(typed_ahead{"x" + to_box + f1 + "k"});
    sc.run(start_viewer);
    // The read inside the help screen is the one after F1's scan code.
    const std::size_t help_read = 1 + to_box.size() + 2;
    ASSERT_EQ(sc.reads.size(), help_read + 2);
    const screen_copy& before = sc.reads[help_read - 2].screen;
    const screen_copy& help = sc.reads[help_read].screen;
    EXPECT_EQ(std::memcmp(help.cells.data(), help_image, help_image_size), 0);
    if (sc.reads[help_read].rows == 50) {
      EXPECT_TRUE(help.view().rows_blank(26, 50, 0x0F));
    }
    EXPECT_EQ(sc.reads.back().screen, before);
    EXPECT_EQ(cur_item, 6);
    EXPECT_EQ(highlighted_items(3),
              std::vector<std::string>{"Change MOD volume"});
    EXPECT_EQ(text_attr, 0x0F);
  }
}

TEST(Help, ImageIsANoteInColumns5To69) {
  ASSERT_EQ(help_image_size, 4000u);
  const screen_view image{help_image};
  int text_rows = 0;
  for (int row = 1; row <= 25; ++row) {
    bool any = false;
    for (int column = 1; column <= 80; ++column) {
      const uint8_t ch = image.char_at(column, row);
      const uint8_t attr = image.attr_at(column, row);
      if (ch == ' ') continue;
      any = true;
      EXPECT_TRUE(column >= 5 && column <= 69) << row << " " << column;
      EXPECT_TRUE(attr == 15 || attr == 8 || attr == 7) << row;
    }
    if (row <= 23) text_rows += any;
    if (row == 24) {
      EXPECT_FALSE(any);
    }
    if (row == 25) {
      EXPECT_TRUE(any);
    }
  }
  EXPECT_EQ(text_rows, 23);
}

TEST(ToggleRows, SwitchesBothWaysWithTheOptionsBoxOpen) {
  temp_dir dir;
  const std::string to_options = right + right + down;
  run_viewer("x" + to_options);
  const screen_copy options25 = screen_copy::now();

  run_viewer("x" + to_options + enter);
  EXPECT_EQ(screen_rows(), 50);
  EXPECT_EQ(console.cursor_shape, 0x70);
  EXPECT_EQ(text_at(36, 49, 8), "Press F1");
  EXPECT_EQ(char_at(80, 50), 0xDB);
  EXPECT_EQ(text_at(36, 22, 7), "Options");
  EXPECT_EQ(char_at(21, 21), 0xDB);
  EXPECT_EQ(char_at(21, 31), 0xDB);
  EXPECT_EQ(attr_at(21, 31), 0x78);
  EXPECT_EQ(highlighted_items(3),
            std::vector<std::string>{"Toggle 25/50 mode"});
  EXPECT_EQ(attr_at(52, 1), 0x70);  // Options still drawn open
  EXPECT_EQ(attr_at(4, 2), 0x70);
  EXPECT_EQ(cur_item, 4);
  EXPECT_FALSE(fs::exists("QORVIEW.CFG"));

  run_viewer("x" + to_options + enter + enter);
  EXPECT_EQ(screen_rows(), 25);
  // The new mode clears the work area in light grey, the intro had left it
  // in bright white.
  EXPECT_TRUE(same_look(screen_copy::now(), options25));
  EXPECT_FALSE(fs::exists("QORVIEW.CFG"));
}

TEST(ToggleRows, ThenExitWithoutSavingKeepsTheFile) {
  temp_dir dir;
  temp_dir::write("QORVIEW.CFG", "LINES=25\r\n");
  EXPECT_EQ(run_viewer("x" + right + right + down + enter + esc + esc + "y"),
            0);
  EXPECT_EQ(screen_rows(), 50);
  EXPECT_TRUE(rows_blank(1, 50, 0x0F));
  EXPECT_EQ(temp_dir::read("QORVIEW.CFG"), "LINES=25\r\n");
}

TEST(SaveOptionsItem, WritesTheRowCountAndLeavesTheScreen) {
  temp_dir dir;
  const std::string to_save = right + right + down + up;
  run_viewer("x" + to_save);
  const screen_copy screen = screen_copy::now();
  EXPECT_FALSE(fs::exists("QORVIEW.CFG"));
  run_viewer("x" + to_save + enter);
  EXPECT_EQ(temp_dir::read("QORVIEW.CFG"), "LINES=25\r\n");
  EXPECT_EQ(screen_copy::now(), screen);
  EXPECT_EQ(cur_item, 9);

  run_viewer("x" + right + right + down + enter + up + enter);
  EXPECT_EQ(temp_dir::read("QORVIEW.CFG"), "LINES=50\r\n");
  reset_console();
  read_config();
  EXPECT_EQ(screen_rows(), 50);
}

}  // namespace
