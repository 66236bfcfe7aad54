#include "ansi/pager.h"

#include "ansi/ansi.h"
#include "console/files.h"
#include "console/keys.h"
#include "console/screen.h"
#include "console/screen_helpers.h"

namespace {

// One file is shown at a time; its read buffer stays off the stack.
pc_file shown_file;

}  // namespace

void page_file(std::string_view file_name, uint8_t stop_row) {
  pc_file& f = shown_file;
  // A display the program's end cut short (on a host that lives on, as in
  // tests) left its file open.
  if (is_open(f)) try_close(f);
  open_read(f, file_name);
  text_attr = 0;
  clear_screen();
  // cursor_row is never 0, so stop_row 0 never stops for pages.
  const bool pages = stop_row != 0;
  while (!at_end_of_text(f)) {
    const uint8_t b = read_byte(f);
    // A page ends when the cursor stands on stop_row and another byte is
    // due. A page draws faster than anyone types, so this is where keys
    // land: Esc abandons the rest, as it does during the display; any
    // other key turns the page.
    if (pages && cursor_row() == stop_row) {
      if (read_key() == key_esc) break;
      clear_screen();
    }
    ansi_put(b);
    if (key_waiting()) {
      // Esc abandons; any other key pauses until the next one, which
      // abandons if it is Esc. An extended key's scan code is that next
      // key, so it does not pause.
      if (read_key() == key_esc) break;
      if (read_key() == key_esc) break;
    }
  }
  read_key();
  close_file(f);
}
