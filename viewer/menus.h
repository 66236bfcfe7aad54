// The menu screen: the menu bar with its boxes, the status box, the pull-down
// of the current menu, and every drawing operation of that screen.
#pragma once

#include <cstdint>

#include "console/short_string.h"

// The bar's entries: four menus and the status box.
inline constexpr uint8_t information_menu = 1;
inline constexpr uint8_t viewer_menu = 2;
inline constexpr uint8_t options_menu = 3;
inline constexpr uint8_t exit_menu = 4;
inline constexpr uint8_t status_box = 5;
// Lines 1 to 3 of a pull-down are its heading; items start at line 4.
inline constexpr uint8_t first_item = 4;

enum menu_state : uint8_t { idle = 0, selected = 1, open = 2 };

struct menu_entry {
  short_string title;
  menu_state state;
};

// Entries 1..5 (index 0 unused).
extern menu_entry menu_bar[6];
extern uint8_t cur_menu;
extern uint8_t cur_item;
// Lines 1..9 of the pull-down last loaded (index 0 unused).
extern short_string pulldown_lines[10];
extern const uint8_t shade_ramp[7];

uint8_t line_count(uint8_t menu);
void init_menu_bar();
void load_pulldown(uint8_t menu);
void draw_bar_box(uint8_t k);
void draw_frame();
void draw_pulldown_box();
void draw_pulldown_lines();
// The row of line l of menu's pull-down, where draw_pulldown_box puts it
// in the current window.
int pulldown_line_row(uint8_t menu, int l);
void clear_area(uint8_t left, uint8_t top, uint8_t right, uint8_t bottom);
// A light-grey box lit from the upper left, filled with spaces: bright top
// and upper-left edges, dark-grey bottom and lower-right ones, the shade
// ramp running down the left side and up the right. Leaves text_attr at the
// last edge's attribute.
void draw_bevel_box(int left, int top, int right, int bottom);
