#include "support/viewer_reset.h"

#include <cstring>

#include "ansi/ansi.h"
#include "console/screen.h"
#include "viewer/command_loop.h"
#include "viewer/gallery.h"
#include "viewer/menus.h"
#include "viewer/saved_screen.h"

void reset_viewer() {
  reset_console();
  ansi_init();
  for (auto& e : menu_bar) e = {};
  for (auto& line : pulldown_lines) line.clear();
  cur_menu = information_menu;
  cur_item = first_item;
  last_item = 0;
  last_key = 0;
  selected_artist = 1;
  selected_file = 1;
  file_count = 0;
  first_file = 1;
  std::memset(saved_screen, 0, sizeof saved_screen);
}
