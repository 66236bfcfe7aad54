#include "formgen/formgen.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "closing_screen_25.h"
#include "closing_screen_50.h"
#include "console/keys.h"
#include "console/screen.h"
#include "console/screen_helpers.h"
#include "form_screen_25.h"
#include "form_screen_50.h"
#include "formgen/form_file.h"
#include "question_screen.h"

namespace {

// The line read_line returned last: what Ctrl-D and Ctrl-F recall from.
// Empty until a line has been returned.
short_string previous_line;

template <std::size_t n>
void show_image(const uint8_t (&image)[n]) {
  static_assert(n <= sizeof cell_buffer);
  std::memcpy(cell_buffer, image, n);
}

void drop_last(short_string& line) {
  --line.len;
  write_char(8);
  write_char(' ');
  write_char(8);
}

void append_echoed(short_string& line, uint8_t c) {
  if (line.len >= read_line_capacity) return;
  line.push_back(static_cast<char>(c));
  write_char(c);
}

// Recalls the character of the previous line that stands where the cursor
// of this line is; false when there is none to recall.
bool recall_one(short_string& line) {
  if (line.len >= read_line_capacity || line.len >= previous_line.len)
    return false;
  const uint8_t c = previous_line[line.len];
  if (c < 32) return false;
  append_echoed(line, c);
  return true;
}

void answer_sequence(form_layout layout) {
  for (int i = 0; i < answer_count; ++i) {
    const answer_slot& slot = answer_table[i];
    form_answers.*slot.field =
        read_answer(slot.column, answer_row(slot, layout), slot.capacity);
    if (i < answer_line_count) form_file::write_answer_line(i + 1);
  }
  form_file::finish();
}

}  // namespace

void formgen_entry() {
  // A run starts from nothing but the screen it finds.
  form_file::abandon();
  form_answers = {};
  forget_previous_line();
  if (ask_display_rows() == form_layout::rows_50)
    run_form_50();
  else
    run_form_25();
}

form_layout ask_display_rows() {
  clear_window();
  show_image(question_screen);
  for (;;) {
    move_cursor(36, 10);
    const short_string line = read_line();
    if (line.empty()) continue;
    const char c = line.data[0];
    if (c == 'Y' || c == 'y') return form_layout::rows_50;
    if (c == 'N' || c == 'n') return form_layout::rows_25;
  }
}

void run_form_50() {
  set_text_mode(50);
  save_palette();
  clear_window();
  fade_out(0);
  show_image(form_screen_50);
  fade_in(30);
  form_file::create(form_layout::rows_50);
  answer_sequence(form_layout::rows_50);
  show_closing_50();
}

void run_form_25() {
  clear_window();
  set_text_mode(25);
  show_image(form_screen_25);
  form_file::create(form_layout::rows_25);
  answer_sequence(form_layout::rows_25);
  show_closing_25();
}

void show_closing_50() {
  save_palette();
  fade_out(30);
  show_image(closing_screen_50);
  fade_in(60);
  move_cursor(27, 48);
  wait_for_return();
  fade_out(100);
  set_text_mode(25);
  clear_window();
}

void show_closing_25() {
  clear_window();
  show_image(closing_screen_25);
  move_cursor(26, 23);
  wait_for_return();
  clear_window();
}

short_string read_answer(int column, int row, int capacity) {
  move_cursor(column, row);
  short_string line = read_line();
  if (capacity < 0) capacity = 0;
  if (capacity < line.len) line.len = static_cast<uint8_t>(capacity);
  return line;
}

void forget_previous_line() { previous_line.clear(); }

short_string read_line() {
  short_string line;
  for (;;) {
    const uint8_t c = read_key();
    switch (c) {
      case 0:
        // A key without a character: its scan code is part of it, not text.
        read_key();
        break;
      case key_enter:
        write_char(13);
        write_char(10);
        previous_line = line;
        return line;
      case key_backspace:
      case key_ctrl_s:
        if (!line.empty()) drop_last(line);
        break;
      case key_esc:
      case key_ctrl_a:
        while (!line.empty()) drop_last(line);
        break;
      case key_ctrl_d:
        recall_one(line);
        break;
      case key_ctrl_f:
        while (recall_one(line)) {
        }
        break;
      default:
        if (c >= 32) append_echoed(line, c);
        break;
    }
  }
}

void wait_for_return() {
  write_text("Hit [RETURN] to Continue");
  write_char(13);
  write_char(10);
  read_line();
}
