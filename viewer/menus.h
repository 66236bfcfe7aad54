// The menu screen: the menu bar with its boxes, the status box, the pull-down
// of the current menu, and every drawing operation of that screen.
#pragma once

#include <cstdint>

#include "viewer/viewer_state.h"

// The menus' part of the viewer's record.
inline auto& menu_bar = viewer.menu_bar;
inline auto& cur_menu = viewer.cur_menu;
inline auto& cur_item = viewer.cur_item;
inline auto& pulldown_lines = viewer.pulldown_lines;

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
