#include "viewer/command_loop.h"

#include <cstring>
#include <iterator>

#include "ansi/ansi.h"
#include "console/keys.h"
#include "console/screen.h"
#include "console/screen_helpers.h"
#include "help_image.h"
#include "viewer/attributes.h"
#include "viewer/config.h"
#include "viewer/documents.h"
#include "viewer/exit.h"
#include "viewer/gallery.h"
#include "viewer/menus.h"
#include "viewer/saved_screen.h"

static_assert(help_image_size == 4000, "25 rows of 80 cells");

namespace {

using item_action = void (*)();

// What Enter runs on an open menu, by item from first_item on; nullptr is
// an item without an action. The four MOD and generator items have no
// action at all.
constexpr item_action information_actions[] = {show_news, show_member_list,
                                               show_sites};
constexpr item_action options_actions[] = {toggle_rows, nullptr, nullptr,
                                           nullptr,     nullptr, save_options};

void clear_work_area() {
  clear_area(1, 5, 80, static_cast<uint8_t>(window_bottom() - 4));
}

void set_state(uint8_t k, menu_state s) {
  menu_bar[k].state = s;
  draw_bar_box(k);
}

bool menu_is_open(uint8_t k) { return menu_bar[k].state == open; }

// The neighbour is selected, not opened; an open pull-down goes with the
// work area.
void move_selection(int step) {
  set_state(cur_menu, idle);
  clear_work_area();
  cur_menu = static_cast<uint8_t>((cur_menu - 1 + step + 4) % 4 + 1);
  set_state(cur_menu, selected);
}

void open_current_menu() {
  set_state(cur_menu, open);
  if (menu_bar[cur_menu].title.view() == "ANSi Viewer") {
    open_gallery(last_key);
    clear_work_area();
    if (last_key == scan_right) {
      move_selection(+1);
    } else if (last_key == scan_left) {
      move_selection(-1);
    } else if (last_key == key_esc) {
      set_state(cur_menu, selected);
    }
    return;
  }
  draw_pulldown_box();
  if (menu_bar[cur_menu].title.view() == "Exit") {
    confirm_exit();
    set_state(cur_menu, selected);
    clear_work_area();
  }
  cur_item = first_item;
  if (cur_menu != exit_menu) draw_pulldown_lines();
}

void run_item() {
  const int i = cur_item - first_item;
  item_action action = nullptr;
  if (cur_menu == information_menu &&
      i < static_cast<int>(std::size(information_actions)))
    action = information_actions[i];
  else if (cur_menu == options_menu &&
           i < static_cast<int>(std::size(options_actions)))
    action = options_actions[i];
  if (action) action();
}

void on_scan_code(uint8_t scan) {
  switch (scan) {
    case scan_f1:
      show_help();
      break;
    case scan_left:
      move_selection(-1);
      break;
    case scan_right:
      move_selection(+1);
      break;
    case scan_down:
      if (menu_is_open(cur_menu)) {
        if (++cur_item > last_item) cur_item = first_item;
        draw_pulldown_lines();
      } else {
        open_current_menu();
      }
      break;
    case scan_up:
      if (cur_menu == exit_menu) {
        menu_bar[cur_menu].state = selected;
        clear_work_area();
        draw_bar_box(cur_menu);
      } else if (menu_is_open(cur_menu)) {
        if (--cur_item < first_item) cur_item = last_item;
        draw_pulldown_lines();
      }
      break;
    default:
      break;
  }
}

void on_escape() {
  bool any_open = false;
  for (uint8_t k = 1; k <= 4; ++k) any_open = any_open || menu_is_open(k);
  if (!any_open) {
    set_state(cur_menu, idle);
    cur_menu = exit_menu;
    set_state(cur_menu, open);
    draw_pulldown_box();
    confirm_exit();
    set_state(exit_menu, selected);
    clear_work_area();
  } else if (menu_is_open(cur_menu)) {
    set_state(cur_menu, selected);
    clear_work_area();
  }
}

}  // namespace

void run_menus() {
  ansi_init();
  init_menu_bar();
  draw_frame();
  set_state(cur_menu, selected);
  command_loop();
}

void command_loop() {
  for (;;) {
    last_item = line_count(cur_menu);
    last_key = read_key();
    switch (last_key) {
      case 0:
        on_scan_code(read_key());
        break;
      case key_enter:
        if (menu_is_open(cur_menu))
          run_item();
        else
          open_current_menu();
        break;
      case key_esc:
        on_escape();
        break;
      default:
        break;
    }
  }
}

void confirm_exit() {
  // The words sit on the Exit box's line wherever the box was laid out: an
  // erase in the last art file may have left the window at 25 rows.
  const int row = pulldown_line_row(exit_menu, 1);
  static constexpr int yes_column = 43, no_column = 47;
  bool yes = false;
  text_attr = attr_raised;
  write_at(no_column, row, "no");
  for (;;) {
    const uint8_t key = upper_char(read_key());
    if (key == 0) {
      const uint8_t scan = read_key();
      if (scan == scan_left || scan == scan_right) {
        text_attr = attr_line;
        write_at(yes ? yes_column : no_column, row, yes ? "yes" : "no");
        yes = !yes;
        text_attr = attr_raised;
        write_at(yes ? yes_column : no_column, row, yes ? "yes" : "no");
      } else if (scan == scan_up) {
        return;
      }
    } else if (key == key_esc || key == 'N') {
      return;
    } else if (key == key_enter) {
      if (yes) exit_viewer();
      return;
    } else if (key == 'Y') {
      exit_viewer();
    }
  }
}

void show_help() {
  save_screen();
  text_attr = attr_cleared;
  clear_screen();
  std::memcpy(cell_buffer, help_image, help_image_size);
  read_key();
  restore_screen();
}

void toggle_rows() {
  set_text_mode(screen_rows() > 25 ? 25 : 50);
  set_cursor_shape(cursor_hidden);
  draw_frame();
  draw_pulldown_box();
  draw_pulldown_lines();
}
