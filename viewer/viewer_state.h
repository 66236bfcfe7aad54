// Everything the viewer keeps for its whole run, in one record: its
// defaults are what a freshly started qorview finds. The modules name the
// parts they work on (menus.h, command_loop.h, gallery.h, saved_screen.h).
#pragma once

#include <cstdint>

#include "console/screen.h"
#include "console/short_string.h"
#include "pack_rules/art_files.h"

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
  menu_state state = idle;
};

struct viewer_state {
  // The menus: the bar's entries 1..5 and lines 1..9 of the pull-down last
  // loaded (index 0 unused in both), the current menu and its highlighted
  // line.
  menu_entry menu_bar[6] = {};
  uint8_t cur_menu = information_menu;
  uint8_t cur_item = first_item;
  short_string pulldown_lines[10] = {};
  // The command loop: the open menu's last line, the last key read.
  uint8_t last_item = 0;
  uint8_t last_key = 0;
  // The gallery: the highlighted artist (1..10, kept for the whole run),
  // the highlighted file (1..file_count), the listed files of the artist
  // last picked (1-based, in listing order), and the first file shown when
  // the list is longer than the work area holds.
  uint8_t selected_artist = 1;
  uint8_t selected_file = 1;
  short_string file_table[file_table_capacity + 1] = {};
  uint8_t file_count = 0;
  uint8_t first_file = 1;
  // The copy of the screen an overlay view takes before it draws.
  uint8_t saved_screen[cell_buffer_size] = {};
};

extern viewer_state viewer;

// The record back to its defaults and the interpreter to its initial
// state. start_viewer begins with it; a test that runs a piece of the
// viewer calls it after reset_console (the display a host hands over).
void reset_viewer();
