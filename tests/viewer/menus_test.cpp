// Drawing the menu screen: frame, bar boxes, status box, pull-downs, at
// both row counts.
#include "viewer/menus.h"

#include <gtest/gtest.h>

#include <string>

#include "console/screen_helpers.h"
#include "viewer_support.h"

namespace {

class MenuScreen : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    fresh_start();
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
  EXPECT_EQ(text_at(4, 2, 11), "Information");
  EXPECT_EQ(text_at(29, 2, 11), "ANSi Viewer");
  EXPECT_EQ(text_at(54, 2, 7), "Options");
  EXPECT_EQ(text_at(74, 2, 4), "Exit");
  for (int column : {4, 29, 54, 74}) EXPECT_EQ(attr_at(column, 2), 0x70);
  EXPECT_EQ(char_at(3, 2), ' ');  // rounded right, not left
  EXPECT_EQ(attr_at(1, 1), 0x7F);
  EXPECT_EQ(attr_at(80, 3), 0x7F);
  for (int x = 1; x <= 80; ++x) {
    ASSERT_EQ(char_at(x, 4), 0xDF);
    ASSERT_EQ(attr_at(x, 4), 0x08);
    ASSERT_EQ(char_at(x, r - 3), 0xDC);
    ASSERT_EQ(attr_at(x, r - 3), 0x0F);
  }
  EXPECT_EQ(text_at(36, r - 1, 8), "Press F1");
  for (int x = 36; x < 44; ++x) EXPECT_EQ(attr_at(x, r - 1), 0x70);
  // Sunken status box: dark top-left, bright bottom-right, no title.
  EXPECT_EQ(char_at(2, r - 2), 0xDA);
  EXPECT_EQ(attr_at(2, r - 2), 0x70);
  EXPECT_EQ(attr_at(40, r - 2), 0x70);
  EXPECT_EQ(char_at(79, r - 2), 0xBF);
  EXPECT_EQ(attr_at(79, r - 2), 0x7F);
  EXPECT_EQ(char_at(2, r - 1), 0xB3);
  EXPECT_EQ(attr_at(2, r - 1), 0x70);
  EXPECT_EQ(char_at(79, r - 1), 0xB3);
  EXPECT_EQ(attr_at(79, r - 1), 0x7F);
  EXPECT_EQ(char_at(2, r), 0xC0);
  EXPECT_EQ(attr_at(40, r), 0x7F);
  EXPECT_EQ(char_at(79, r), 0xD9);
  EXPECT_EQ(attr_at(79, r), 0x7F);
  EXPECT_EQ(char_at(41, r - 1), ' ');
  // The last cell is written directly: a light-grey block, no scroll.
  EXPECT_EQ(char_at(80, r), 0xDB);
  EXPECT_EQ(attr_at(80, r), 0x07);
  EXPECT_EQ(char_at(1, r), ' ');
  EXPECT_EQ(attr_at(1, r), 0x7F);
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
    EXPECT_EQ(char_at(52, 1), 0xDA);
    EXPECT_EQ(attr_at(52, 1), b.c1);
    EXPECT_EQ(char_at(57, 1), 0xC4);
    EXPECT_EQ(attr_at(57, 1), b.c1);
    EXPECT_EQ(char_at(62, 1), 0xBF);
    EXPECT_EQ(attr_at(62, 1), b.c2);
    EXPECT_EQ(char_at(52, 2), 0xB3);
    EXPECT_EQ(attr_at(52, 2), b.c1);
    EXPECT_EQ(char_at(62, 2), 0xB3);
    EXPECT_EQ(attr_at(62, 2), b.c2);
    EXPECT_EQ(char_at(52, 3), 0xC0);
    EXPECT_EQ(attr_at(52, 3), b.c1);
    EXPECT_EQ(char_at(57, 3), 0xC4);
    EXPECT_EQ(attr_at(57, 3), b.c2);
    EXPECT_EQ(char_at(62, 3), 0xD9);
    EXPECT_EQ(attr_at(62, 3), b.c2);
    EXPECT_EQ(text_at(54, 2, 7), "Options");
    for (int x = 54; x < 61; ++x) EXPECT_EQ(attr_at(x, 2), b.c3);
  }
}

struct box_place {
  uint8_t menu;
  int top25, top50;
  int n;
};

TEST_P(MenuScreen, PulldownBoxesSitInColumns21To58CentredOnTheRows) {
  for (const box_place b : {box_place{1, 10, 22, 6}, box_place{3, 8, 21, 9},
                            box_place{4, 12, 25, 1}}) {
    mark_work_area();
    cur_menu = b.menu;
    text_attr = 0x1E;
    draw_pulldown_box();
    EXPECT_EQ(text_attr, 0x1E);
    const int top = r == 25 ? b.top25 : b.top50;
    const int bottom = top + b.n + 1;
    EXPECT_TRUE(work_area_marked(top, bottom)) << int(b.menu);
    for (int y = top; y <= bottom; ++y) {
      EXPECT_EQ(char_at(20, y), 'x');
      EXPECT_EQ(char_at(59, y), 'x');
    }
    EXPECT_EQ(char_at(21, top), 0xDB);
    EXPECT_EQ(attr_at(21, top), 0x7F);
    EXPECT_EQ(char_at(58, top), 0xDB);
    EXPECT_EQ(attr_at(58, top), 0x7F);
    EXPECT_EQ(char_at(21, bottom), 0xDB);
    EXPECT_EQ(attr_at(21, bottom), 0x78);
    EXPECT_EQ(char_at(58, bottom), 0xDB);
    EXPECT_EQ(attr_at(58, bottom), 0x78);
    for (int x = 22; x <= 57; ++x) {
      ASSERT_EQ(char_at(x, top), 0xDF);
      ASSERT_EQ(attr_at(x, top), 0x7F);
      ASSERT_EQ(char_at(x, bottom), 0xDC);
      ASSERT_EQ(attr_at(x, bottom), 0x78);
    }
    // Inside, light grey with the lines in black.
    EXPECT_EQ(char_at(22, top + 1), ' ');
    EXPECT_EQ(attr_at(22, top + 1), 0x7F);
  }
}

struct edge_case {
  uint8_t menu;
  std::string left_chars, left_attrs, right_chars, right_attrs;
};

TEST_P(MenuScreen, PulldownSidesRunThroughTheShadeRamp) {
  const std::string ramp = "\xB2\xB1\xB0 \xB0\xB1\xB2";
  for (const edge_case& e :
       {edge_case{3, "\xDB\xDB" + ramp, "\x7F\x7F\x7F\x7F\x7F\x78\x78\x78\x78",
                  ramp + "\xDB\xDB", "\x7F\x7F\x7F\x7F\x78\x78\x78\x78\x78"},
        edge_case{1, ramp.substr(0, 6), "\x7F\x7F\x7F\x78\x78\x78",
                  "\xB1\xB0 \xB0\xB1\xB2", "\x7F\x7F\x7F\x78\x78\x78"},
        edge_case{4, "\xB2", "\x7F", "\xB2", "\x78"}}) {
    cur_menu = e.menu;
    draw_pulldown_box();
    const int n = line_count(e.menu);
    const int top = (r - 9 - n) / 2 + 5;
    std::string lc, la, rc, ra;
    for (int y = top + 1; y <= top + n; ++y) {
      lc.push_back(static_cast<char>(char_at(21, y)));
      la.push_back(static_cast<char>(attr_at(21, y)));
      rc.push_back(static_cast<char>(char_at(58, y)));
      ra.push_back(static_cast<char>(attr_at(58, y)));
    }
    EXPECT_EQ(lc, e.left_chars) << int(e.menu);
    EXPECT_EQ(la, e.left_attrs) << int(e.menu);
    EXPECT_EQ(rc, e.right_chars) << int(e.menu);
    EXPECT_EQ(ra, e.right_attrs) << int(e.menu);
  }
}

struct line_place {
  uint8_t menu;
  int line;
  int column;
  std::string text;
};

TEST_P(MenuScreen, PulldownLinesAreCentredInTheBox) {
  const std::string rule11(11, '\xC4'), rule7(7, '\xC4');
  for (const line_place& p :
       {line_place{1, 1, 34, "Information"}, line_place{1, 2, 34, rule11},
        line_place{1, 4, 32, "View Info file"},
        line_place{1, 5, 31, "View Member list"},
        line_place{1, 6, 28, "List Distribution Sites"},
        line_place{3, 1, 36, "Options"}, line_place{3, 2, 36, rule7},
        line_place{3, 4, 31, "Toggle 25/50 mode"},
        line_place{3, 5, 34, "Select MOD"},
        line_place{3, 6, 31, "Change MOD volume"},
        line_place{3, 7, 29, "Application Generator"},
        line_place{3, 8, 33, "Request Form"},
        line_place{3, 9, 33, "Save Options"},
        line_place{4, 1, 28, "Are you sure? (yes/no)"}}) {
    cur_menu = p.menu;
    draw_pulldown_box();
    const int top = (r - 9 - line_count(p.menu)) / 2 + 5;
    const int row = top + p.line;
    EXPECT_EQ(text_at(p.column, row, p.text.size()), p.text) << p.text;
    EXPECT_EQ(char_at(p.column - 1, row), ' ') << p.text;
    EXPECT_EQ(char_at(p.column + static_cast<int>(p.text.size()), row), ' ')
        << p.text;
    for (std::size_t i = 0; i < p.text.size(); ++i)
      ASSERT_EQ(attr_at(p.column + static_cast<int>(i), row), 0x70) << p.text;
  }
  EXPECT_EQ(text_at(43, r == 25 ? 13 : 26, 3), "yes");
  EXPECT_EQ(text_at(47, r == 25 ? 13 : 26, 2), "no");
}

TEST_P(MenuScreen, PulldownLinesHighlightOnlyTheCurrentItem) {
  cur_menu = 3;
  draw_pulldown_box();
  cur_item = 9;
  draw_pulldown_lines();
  EXPECT_EQ(text_attr, 0x7F);  // the last line drawn
  const int top = r == 25 ? 8 : 21;
  for (int l = 1; l <= 9; ++l) {
    const int row = top + l;
    for (int x = 22; x <= 57; ++x) {
      if (char_at(x, row) == ' ') continue;
      ASSERT_EQ(attr_at(x, row), l == 9 ? 0x7F : 0x70) << l << " " << x;
    }
  }
  EXPECT_EQ(text_at(33, top + 9, 12), "Save Options");
  cur_item = 5;
  draw_pulldown_lines();
  EXPECT_EQ(text_attr, 0x70);
  EXPECT_EQ(attr_at(34, top + 5), 0x7F);
  EXPECT_EQ(attr_at(33, top + 9), 0x70);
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
  fresh_start();
  init_menu_bar();
  draw_frame();
  EXPECT_TRUE(rows_blank(26, 50, 0x07));
}

TEST(MenuModel, InitialStateAndTables) {
  fresh_start();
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
