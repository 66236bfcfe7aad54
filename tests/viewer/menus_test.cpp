// Drawing the menu screen: frame, bar boxes, status box, pull-downs, at
// both row counts.
#include "viewer/menus.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "console/screen.h"
#include "console/screen_helpers.h"
#include "support/cells.h"
#include "support/screen_expect.h"
#include "viewer/viewer_state.h"

namespace {

// Attribute keys of the menu screen's rows; x marks the work area.
const std::map<char, uint8_t> menu_keys = {
    {'F', 0x7F}, {'b', 0x70}, {'d', 0x78}, {'W', 0x0F},
    {'r', 0x08}, {'g', 0x07}, {'x', 0x4E}};

// clang-format off
// Rows 1 to 4: the four bar boxes, all idle, and the rule under them.
const std::vector<std::string> bar_band = {
    " ┌─────────────┐          ┌─────────────┐          ┌─────────┐         ┌──────┐ ",
    " │ Information │          │ ANSi Viewer │          │ Options │         │ Exit │ ",
    " └─────────────┘          └─────────────┘          └─────────┘         └──────┘ ",
    "▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀"};
const std::vector<std::string> bar_band_attrs = {
    "FFFFFFFFFFFFFFFbFFFFFFFFFFFFFFFFFFFFFFFFbFFFFFFFFFFFFFFFFFFFFbFFFFFFFFFFFFFFFFbF",
    "FFFbbbbbbbbbbbFbFFFFFFFFFFFFbbbbbbbbbbbFbFFFFFFFFFFFFbbbbbbbFbFFFFFFFFFFFbbbbFbF",
    "FFbbbbbbbbbbbbbbFFFFFFFFFFFbbbbbbbbbbbbbbFFFFFFFFFFFbbbbbbbbbbFFFFFFFFFFbbbbbbbF",
    "rrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrr"};
// Rows R-3 to R: the edge of the band, the sunken status box with its
// hint, and the light-grey block in the last cell.
const std::vector<std::string> status_band = {
    "▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄",
    " ┌────────────────────────────────────────────────────────────────────────────┐ ",
    " │                                 Press F1                                   │ ",
    " └────────────────────────────────────────────────────────────────────────────┘█"};
const std::vector<std::string> status_band_attrs = {
    "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW",
    "FbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbFF",
    "FbFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFbbbbbbbbFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF",
    "FbFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFg"};
// clang-format on

class MenuScreen : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    reset_console();
    reset_viewer();
    set_text_mode(GetParam());
    r = window_bottom();
    init_menu_bar();
  }
  // The work area full of a mark that drawing must leave alone.
  void mark_work_area() {
    text_attr = 0x4E;
    fill_rect(1, 5, 80, r - 4, 'x');
  }
  bool work_area_marked(int skip_top = 0, int skip_bottom = -1) {
    for (int y = 5; y <= r - 4; ++y) {
      if (y >= skip_top && y <= skip_bottom) continue;
      for (int x = 1; x <= 80; ++x)
        if (char_at(x, y) != 'x' || attr_at(x, y) != 0x4E) return false;
    }
    return true;
  }
  int r = 25;
};

TEST_P(MenuScreen, FrameBandsTitlesAndStatusBox) {
  mark_work_area();
  draw_frame();
  EXPECT_EQ(text_attr, 0x0F);
  // Titles rounded to the right ("Information" at 4, not 3), black while
  // idle; the status box sunken, without a title; the last cell written
  // directly, so nothing scrolled.
  EXPECT_TRUE(shows({.column = 1,
                     .row = 1,
                     .glyphs = bar_band,
                     .attrs = bar_band_attrs,
                     .keys = menu_keys}));
  EXPECT_TRUE(shows({.column = 1,
                     .row = r - 3,
                     .glyphs = status_band,
                     .attrs = status_band_attrs,
                     .keys = menu_keys}));
  EXPECT_TRUE(work_area_marked());
}

struct box_look {
  menu_state state;
  uint8_t c1, c2, c3;
};

TEST_P(MenuScreen, BarBoxColoursFollowTheState) {
  for (const box_look b :
       {box_look{idle, 0x7F, 0x70, 0x70}, box_look{selected, 0x7F, 0x70, 0x7F},
        box_look{open, 0x70, 0x7F, 0x7F}}) {
    menu_bar[3].state = b.state;
    text_attr = 0x1E;
    draw_bar_box(3);
    EXPECT_EQ(text_attr, 0x1E);
    // 1: top and left edges, 2: bottom and right edges, 3: the title.
    EXPECT_TRUE(shows({.column = 52,
                       .row = 1,
                       .glyphs = {"┌─────────┐", "│ Options │", "└─────────┘"},
                       .attrs = {"11111111112", "1 3333333 2", "12222222222"},
                       .keys = {{'1', b.c1}, {'2', b.c2}, {'3', b.c3}}}))
        << int(b.state);
  }
}

// clang-format off
struct box_place {
  uint8_t menu;
  int top25, top50;
  // Columns 20 to 59 of rows top to bottom: the box in the marked work
  // area.
  std::vector<std::string> glyphs, attrs;
};

const box_place box_places[] = {
    {1, 10, 22,
     {"x█▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀█x",
      "x▓            Information             ▒x",
      "x▒            ───────────             ░x",
      "x░                                     x",
      "x           View Info file            ░x",
      "x░         View Member list           ▒x",
      "x▒      List Distribution Sites       ▓x",
      "x█▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄█x"},
     {"xFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFx",
      "xFFFFFFFFFFFFFbbbbbbbbbbbFFFFFFFFFFFFFFx",
      "xFFFFFFFFFFFFFbbbbbbbbbbbFFFFFFFFFFFFFFx",
      "xFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFx",
      "xdFFFFFFFFFFbbbbbbbbbbbbbbFFFFFFFFFFFFdx",
      "xdFFFFFFFFFbbbbbbbbbbbbbbbbFFFFFFFFFFFdx",
      "xdFFFFFFbbbbbbbbbbbbbbbbbbbbbbbFFFFFFFdx",
      "xddddddddddddddddddddddddddddddddddddddx"}},
    {3, 8, 21,
     {"x█▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀█x",
      "x█              Options               ▓x",
      "x█              ───────               ▒x",
      "x▓                                    ░x",
      "x▒         Toggle 25/50 mode           x",
      "x░            Select MOD              ░x",
      "x          Change MOD volume          ▒x",
      "x░       Application Generator        ▓x",
      "x▒           Request Form             █x",
      "x▓           Save Options             █x",
      "x█▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄█x"},
     {"xFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFx",
      "xFFFFFFFFFFFFFFFbbbbbbbFFFFFFFFFFFFFFFFx",
      "xFFFFFFFFFFFFFFFbbbbbbbFFFFFFFFFFFFFFFFx",
      "xFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFx",
      "xFFFFFFFFFFbbbbbbbbbbbbbbbbbFFFFFFFFFFFx",
      "xFFFFFFFFFFFFFbbbbbbbbbbFFFFFFFFFFFFFFdx",
      "xdFFFFFFFFFbbbbbbbbbbbbbbbbbFFFFFFFFFFdx",
      "xdFFFFFFFbbbbbbbbbbbbbbbbbbbbbFFFFFFFFdx",
      "xdFFFFFFFFFFFbbbbbbbbbbbbFFFFFFFFFFFFFdx",
      "xdFFFFFFFFFFFbbbbbbbbbbbbFFFFFFFFFFFFFdx",
      "xddddddddddddddddddddddddddddddddddddddx"}},
    {4, 12, 25,
     {"x█▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀█x",
      "x▓      Are you sure? (yes/no)        ▓x",
      "x█▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄█x"},
     {"xFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFx",
      "xFFFFFFFbbbbbbbbbbbbbbbbbbbbbbFFFFFFFFdx",
      "xddddddddddddddddddddddddddddddddddddddx"}},
};
// clang-format on

TEST_P(MenuScreen, PulldownBoxesSitInColumns21To58CentredOnTheRows) {
  for (const box_place& b : box_places) {
    mark_work_area();
    cur_menu = b.menu;
    text_attr = 0x1E;
    draw_pulldown_box();
    EXPECT_EQ(text_attr, 0x1E);
    // Bright top and upper left, dark bottom and lower right; down both
    // sides the shade ramp, after plain blocks where it is too short
    // (Options) and cut where it is too long (Information, Exit); every
    // line centred, in black ("yes" at 43, "no" at 47).
    const int top = r == 25 ? b.top25 : b.top50;
    EXPECT_TRUE(shows({.column = 20,
                       .row = top,
                       .glyphs = b.glyphs,
                       .attrs = b.attrs,
                       .keys = menu_keys}))
        << int(b.menu);
    const int bottom = top + static_cast<int>(b.glyphs.size()) - 1;
    EXPECT_TRUE(work_area_marked(top, bottom)) << int(b.menu);
  }
}

TEST_P(MenuScreen, PulldownLinesHighlightOnlyTheCurrentItem) {
  cur_menu = 3;
  draw_pulldown_box();
  cur_item = 9;
  draw_pulldown_lines();
  EXPECT_EQ(text_attr, 0x7F);  // the last line drawn
  const int top = r == 25 ? 8 : 21;
  // Inside the box, columns 22 to 57 of its nine lines.
  const std::vector<std::string> lines = {
      "              Options               ",
      "              ───────               ",
      "                                    ",
      "         Toggle 25/50 mode          ",
      "            Select MOD              ",
      "         Change MOD volume          ",
      "       Application Generator        ",
      "           Request Form             ",
      "           Save Options             "};
  EXPECT_TRUE(shows({.column = 22,
                     .row = top + 1,
                     .glyphs = lines,
                     .attrs = {"FFFFFFFFFFFFFFbbbbbbbFFFFFFFFFFFFFFF",
                               "FFFFFFFFFFFFFFbbbbbbbFFFFFFFFFFFFFFF",
                               "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF",
                               "FFFFFFFFFbbbbbbbbbbbbbbbbbFFFFFFFFFF",
                               "FFFFFFFFFFFFbbbbbbbbbbFFFFFFFFFFFFFF",
                               "FFFFFFFFFbbbbbbbbbbbbbbbbbFFFFFFFFFF",
                               "FFFFFFFbbbbbbbbbbbbbbbbbbbbbFFFFFFFF",
                               "FFFFFFFFFFFbbbbbbbbbbbbFFFFFFFFFFFFF",
                               "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF"},
                     .keys = menu_keys}));
  cur_item = 5;
  draw_pulldown_lines();
  EXPECT_EQ(text_attr, 0x70);
  EXPECT_TRUE(
      shows({.column = 22,
             .row = top + 5,
             .glyphs = {lines[4], lines[5], lines[6], lines[7], lines[8]},
             .attrs = {"FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF",
                       "FFFFFFFFFbbbbbbbbbbbbbbbbbFFFFFFFFFF",
                       "FFFFFFFbbbbbbbbbbbbbbbbbbbbbFFFFFFFF",
                       "FFFFFFFFFFFbbbbbbbbbbbbFFFFFFFFFFFFF",
                       "FFFFFFFFFFFbbbbbbbbbbbbFFFFFFFFFFFFF"},
             .keys = menu_keys}));
}

TEST_P(MenuScreen, ClearAreaFillsBrightWhiteSpacesAndKeepsTheAttribute) {
  mark_work_area();
  text_attr = 0x5A;
  clear_area(1, 5, 80, static_cast<uint8_t>(r - 4));
  EXPECT_EQ(text_attr, 0x5A);
  EXPECT_TRUE(rows_blank(5, r - 4, 0x0F));
  text_attr = 0x4E;
  fill_rect(1, 5, 80, r - 4, 'x');
  clear_area(42, 5, 79, static_cast<uint8_t>(r - 4));
  EXPECT_EQ(char_at(41, 5), 'x');
  EXPECT_EQ(char_at(80, r - 4), 'x');
  EXPECT_EQ(char_at(42, 5), ' ');
  EXPECT_EQ(attr_at(79, r - 4), 0x0F);
}

INSTANTIATE_TEST_SUITE_P(Rows, MenuScreen, ::testing::Values(25, 50));

TEST(MenuFrame, HiddenRowsAt25RowsAreUntouched) {
  reset_console();
  reset_viewer();
  init_menu_bar();
  draw_frame();
  EXPECT_TRUE(rows_blank(26, 50, 0x07));
}

TEST(MenuModel, InitialStateAndTables) {
  reset_console();
  reset_viewer();
  EXPECT_EQ(cur_menu, 1);
  EXPECT_EQ(cur_item, 4);
  init_menu_bar();
  EXPECT_EQ(menu_bar[1].title.view(), "Information");
  EXPECT_EQ(menu_bar[2].title.view(), "ANSi Viewer");
  EXPECT_EQ(menu_bar[3].title.view(), "Options");
  EXPECT_EQ(menu_bar[4].title.view(), "Exit");
  EXPECT_TRUE(menu_bar[5].title.empty());
  for (int k = 1; k <= 4; ++k) EXPECT_EQ(menu_bar[k].state, idle);
  EXPECT_EQ(menu_bar[5].state, open);
  EXPECT_EQ(line_count(1), 6);
  EXPECT_EQ(line_count(3), 9);
  EXPECT_EQ(line_count(4), 1);
  load_pulldown(3);
  EXPECT_TRUE(pulldown_lines[3].empty());
  EXPECT_EQ(pulldown_lines[9].view(), "Save Options");
  load_pulldown(4);
  EXPECT_EQ(pulldown_lines[1].view(), "Are you sure? (yes/no)");
  EXPECT_TRUE(pulldown_lines[2].empty());
  const uint8_t ramp[7] = {0xB2, 0xB1, 0xB0, 0x20, 0xB0, 0xB1, 0xB2};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(shade_ramp[i], ramp[i]);
}

}  // namespace
