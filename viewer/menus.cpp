#include "viewer/menus.h"

#include <string_view>

#include "console/screen.h"
#include "console/screen_helpers.h"
#include "viewer/attributes.h"

const uint8_t shade_ramp[7] = {0xB2, 0xB1, 0xB0, 0x20, 0xB0, 0xB1, 0xB2};

namespace {

struct box_rect {
  int left, right, top, bottom;
};

// The bar's four boxes sit in the top band; the status box follows the
// bottom of the window.
box_rect bar_box_rect(uint8_t k) {
  const int r = window_bottom();
  switch (k) {
    case information_menu:
      return {2, 16, 1, 3};
    case viewer_menu:
      return {27, 41, 1, 3};
    case options_menu:
      return {52, 62, 1, 3};
    case exit_menu:
      return {72, 79, 1, 3};
    default:
      return {2, 79, r - 2, r};
  }
}

void put_at(int column, int row, uint8_t ch) {
  move_cursor(column, row);
  write_char(ch);
}

void put_run(int from, int to, int row, uint8_t ch) {
  move_cursor(from, row);
  for (int x = from; x <= to; ++x) write_char(ch);
}

// Row of the box's top edge; line l of the pull-down lies on top + l.
int pulldown_top(int n) { return (window_bottom() - 9 - n) / 2 + 5; }

int line_column(const short_string& line) {
  return 21 + (37 - static_cast<int>(line.len)) / 2;
}

short_string rule(std::size_t length) {
  short_string s;
  for (std::size_t i = 0; i < length; ++i) s.push_back('\xC4');
  return s;
}

}  // namespace

uint8_t line_count(uint8_t menu) {
  switch (menu) {
    case information_menu:
      return 6;
    case options_menu:
      return 9;
    case exit_menu:
      return 1;
    default:
      return 0;
  }
}

void init_menu_bar() {
  static constexpr std::string_view titles[6] = {
      "", "Information", "ANSi Viewer", "Options", "Exit", ""};
  for (int k = information_menu; k <= status_box; ++k) {
    menu_bar[k].title.assign(titles[k]);
    menu_bar[k].state = idle;
  }
  menu_bar[status_box].state = open;
}

void load_pulldown(uint8_t menu) {
  for (auto& line : pulldown_lines) line.clear();
  switch (menu) {
    case information_menu:
      pulldown_lines[1] = "Information";
      pulldown_lines[2] = rule(11);
      pulldown_lines[4] = "View Info file";
      pulldown_lines[5] = "View Member list";
      pulldown_lines[6] = "List Distribution Sites";
      break;
    case options_menu:
      pulldown_lines[1] = "Options";
      pulldown_lines[2] = rule(7);
      pulldown_lines[4] = "Toggle 25/50 mode";
      pulldown_lines[5] = "Select MOD";
      pulldown_lines[6] = "Change MOD volume";
      pulldown_lines[7] = "Application Generator";
      pulldown_lines[8] = "Request Form";
      pulldown_lines[9] = "Save Options";
      break;
    case exit_menu:
      pulldown_lines[1] = "Are you sure? (yes/no)";
      break;
    default:
      break;
  }
}

void draw_bar_box(uint8_t k) {
  const uint8_t saved = text_attr;
  const box_rect b = bar_box_rect(k);
  uint8_t c1 = attr_raised, c2 = attr_line, c3 = attr_line;
  if (menu_bar[k].state == selected) c3 = attr_raised;
  if (menu_bar[k].state == open)
    c1 = attr_line, c2 = attr_raised, c3 = attr_raised;

  text_attr = c1;
  put_at(b.left, b.top, 0xDA);
  put_run(b.left + 1, b.right - 1, b.top, 0xC4);
  text_attr = c2;
  put_at(b.right, b.top, 0xBF);
  for (int y = b.top + 1; y <= b.bottom - 1; ++y) {
    text_attr = c1;
    put_at(b.left, y, 0xB3);
    text_attr = c2;
    put_at(b.right, y, 0xB3);
  }
  text_attr = c1;
  put_at(b.left, b.bottom, 0xC0);
  text_attr = c2;
  put_run(b.left + 1, b.right - 1, b.bottom, 0xC4);
  put_at(b.right, b.bottom, 0xD9);

  // Halves round up: "Information" in columns 2 to 16 starts at column 4.
  const short_string& title = menu_bar[k].title;
  text_attr = c3;
  write_at((b.left + b.right - title.len + 1) / 2, (b.top + b.bottom + 1) / 2,
           title);
  text_attr = saved;
}

void draw_frame() {
  const int r = window_bottom();
  text_attr = attr_raised;
  fill_rect(1, 1, 80, 3, ' ');
  text_attr = attr_rule;
  fill_rect(1, 4, 80, 4, 0xDF);
  text_attr = attr_cleared;
  fill_rect(1, r - 3, 80, r - 3, 0xDC);
  text_attr = attr_raised;
  fill_rect(1, r - 2, 80, r - 1, ' ');
  fill_rect(1, r, 79, r, ' ');
  // Through the console the last cell of the screen would scroll it.
  uint8_t* last = cell_at(screen_columns, r);
  last[0] = 0xDB;
  last[1] = attr_corner;
  for (uint8_t k = information_menu; k <= status_box; ++k) draw_bar_box(k);
  text_attr = attr_line;
  write_at(36, r - 1, "Press F1");
  text_attr = attr_cleared;
}

void draw_bevel_box(int left, int top, int right, int bottom) {
  const int edge = bottom - top - 1;
  const int plain = edge > 7 ? edge - 7 : 0;
  auto put = [](int column, int row, uint8_t ch, uint8_t attr) {
    text_attr = attr;
    put_at(column, row, ch);
  };

  text_attr = attr_raised;
  fill_rect(left, top, right, bottom, ' ');

  // Left side, downwards: plain blocks first when the side is longer than
  // the ramp, then the ramp; its first three characters are bright.
  put(left, top, 0xDB, attr_raised);
  for (int i = 0; i < edge; ++i) {
    const int s = i - plain;
    if (s < 0)
      put(left, top + 1 + i, 0xDB, attr_raised);
    else
      put(left, top + 1 + i, shade_ramp[s], s < 3 ? attr_raised : attr_shadow);
  }

  // Bottom edge as one run from its left end.
  text_attr = attr_shadow;
  put_at(left, bottom, 0xDB);
  put_run(left + 1, right - 1, bottom, 0xDC);
  put_at(right, bottom, 0xDB);

  // Right side, upwards, the same way with the brightness mirrored.
  for (int i = 0; i < edge; ++i) {
    const int s = i - plain;
    if (s < 0)
      put(right, bottom - 1 - i, 0xDB, attr_shadow);
    else
      put(right, bottom - 1 - i, shade_ramp[s],
          s < 3 ? attr_shadow : attr_raised);
  }

  put(right, top, 0xDB, attr_raised);
  for (int x = right - 1; x > left; --x) put_at(x, top, 0xDF);
}

void draw_pulldown_box() {
  load_pulldown(cur_menu);
  const uint8_t saved = text_attr;
  const int n = line_count(cur_menu);
  const int top = pulldown_top(n);
  const int bottom = top + n + 1;

  draw_bevel_box(21, top, 58, bottom);
  text_attr = attr_line;
  for (int l = 1; l <= n; ++l)
    write_at(line_column(pulldown_lines[l]), top + l, pulldown_lines[l]);
  text_attr = saved;
}

void draw_pulldown_lines() {
  const int n = line_count(cur_menu);
  const int top = pulldown_top(n);
  for (int l = 1; l <= n; ++l) {
    move_cursor(line_column(pulldown_lines[l]), top + l);
    text_attr = l == cur_item ? attr_raised : attr_line;
    write_text(pulldown_lines[l]);
  }
}

int pulldown_line_row(uint8_t menu, int l) {
  return pulldown_top(line_count(menu)) + l;
}

void clear_area(uint8_t left, uint8_t top, uint8_t right, uint8_t bottom) {
  const uint8_t saved = text_attr;
  text_attr = attr_cleared;
  fill_rect(left, top, right, bottom, ' ');
  text_attr = saved;
}
