// A small program on the terminal host for the end-to-end tests: draws
// glyphs in known colours, shows the keys it reads, and ends the way its
// command line says.
//
//   term_demo MODE [hidden] [PIDFILE]
//   MODE normal: q ends it (status 0); fatal: q is a fatal I/O stop;
//   break: only Ctrl-C ends it; crash: q aborts.
//   Keys: p turns colour register 1 red, h shows or hides the cursor,
//   5 switches to 50 rows, d waits a minute (WAITING on row 6 meanwhile).
//   Row 7 shows the PC's brown, light grey and black.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "console/host.h"
#include "console/screen.h"
#include "console/screen_helpers.h"
#include "console/terminal/terminal_host.h"

namespace {

std::string_view mode = "normal";
bool cursor_off = false;

constexpr uint8_t glyph_row[] = {0x01, 0x7F, 0xDB, 0x1B, 0x07,
                                 0x9B, 0x00, 0xFF, 0x0D, 0x0A};

void draw() {
  text_attr = 0x1E;  // yellow on blue
  move_cursor(1, 1);
  write_text("QOR TERMINAL TEST ");
  write_text(mode);
  text_attr = 0x07;
  // Straight into the cells: no control byte acts here.
  for (std::size_t i = 0; i < sizeof glyph_row; ++i) {
    cell_buffer[2 * 80 * 2 + 2 * i] = glyph_row[i];
    cell_buffer[2 * 80 * 2 + 2 * i + 1] = 0x0C;  // light red on black
  }
  // The PC's brown, grey and black side by side on row 7, as backgrounds
  // (which every font paints whole).
  for (int i = 0; i < 24; ++i) {
    cell_buffer[2 * 80 * 6 + 2 * i] = ' ';
    cell_buffer[2 * 80 * 6 + 2 * i + 1] = i < 8 ? 0x60 : i < 16 ? 0x70 : 0x07;
  }
  move_cursor(1, 5);
  write_text("KEYS:");
  move_cursor(1, screen_rows());
  text_attr = 0x70;
  write_text("LAST ROW ");
  write_char(static_cast<uint8_t>('0' + screen_rows() / 10));
  write_char(static_cast<uint8_t>('0' + screen_rows() % 10));
  text_attr = 0x07;
  move_cursor(1, 4);
  write_text("READY");
  set_cursor_shape(cursor_off ? cursor_hidden : cursor_normal);
  move_cursor(10, 8);
}

void show_key(uint8_t k) {
  static int column = 7;
  static const char hex[] = "0123456789ABCDEF";
  if (column > 76) column = 7;
  const int x = cursor_column(), y = cursor_row();
  move_cursor(column, 5);
  write_char(static_cast<uint8_t>(hex[k >> 4]));
  write_char(static_cast<uint8_t>(hex[k & 15]));
  column += 3;
  move_cursor(x, y);
}

void entry() {
  draw();
  for (;;) {
    const uint8_t k = read_key();
    show_key(k);
    if (k == 'p') write_palette_entry(1, 63, 0, 0);
    if (k == 'h') {
      cursor_off = !cursor_off;
      set_cursor_shape(cursor_off ? cursor_hidden : cursor_normal);
    }
    if (k == '5') {
      set_text_mode(50);
      draw();
    }
    if (k == 'd') {
      const int x = cursor_column(), y = cursor_row();
      move_cursor(1, 6);
      write_text("WAITING");
      move_cursor(x, y);
      delay_millis(60000);
    }
    if (k != 'q' || mode == "break") continue;
    if (mode == "fatal")
      fatal_io_stop(2, "open",
                    "R\x81"
                    "CK.DAT");
    if (mode == "crash") std::abort();
    return;
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1) mode = argv[1];
  if (argc > 2) cursor_off = std::strcmp(argv[2], "hidden") == 0;
  if (argc > 3) {
    if (FILE* f = std::fopen(argv[3], "w")) {
      std::fprintf(f, "%d\n", static_cast<int>(getpid()));
      std::fclose(f);
    }
  }
  reset_console();
  return run_in_terminal(entry);
}
