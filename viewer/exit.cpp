#include "viewer/exit.h"

#include "console/host.h"
#include "console/screen.h"
#include "console/screen_helpers.h"
#include "viewer/attributes.h"

void exit_viewer() {
  text_attr = attr_cleared;
  clear_screen();
  set_cursor_shape(cursor_normal);
  end_program(0);
}
