#include "viewer/startup.h"

#include <cstring>

#include "console/screen.h"
#include "console/screen_helpers.h"
#include "intro_image.h"
#include "viewer/attributes.h"
#include "viewer/command_loop.h"
#include "viewer/config.h"
#include "viewer/viewer_state.h"

static_assert(intro_image_size == 4046, "25 rows and 23 trailing cells");

void start_viewer() {
  reset_viewer();
  save_palette();
  read_config();
  show_intro();
  run_menus();
}

void show_intro() {
  text_attr = attr_cleared;
  clear_screen();
  set_cursor_shape(cursor_hidden);
  fade_out(0);
  // Centred on a 50-row screen; the trailing cells land on the row after.
  const int top = 1 + (screen_rows() - 25) / 2;
  std::memcpy(cell_at(1, top), intro_image, intro_image_size);
  fade_in(30);
  read_key();
  fade_out(20);
  text_attr = attr_cleared;
  clear_screen();
  fade_in(0);
}
