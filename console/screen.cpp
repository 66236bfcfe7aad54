#include "console/screen.h"

#include <cstring>

#include "console/host.h"

console_state console;

namespace {

scroll_observer row_observer = nullptr;
void* row_observer_context = nullptr;

void blank_cells(int left, int right, int y, uint8_t attr) {
  uint8_t* p = cell_at(left, y);
  for (int x = left; x <= right; ++x) {
    *p++ = ' ';
    *p++ = attr;
  }
}

// Scrolls the window up one row; the new bottom row is blank in text_attr.
void scroll_window_up() {
  if (row_observer && console.win_top == 1) [[unlikely]]
    row_observer(cell_at(1, 1), row_observer_context);
  const int width_bytes = (console.win_right - console.win_left + 1) * 2;
  for (int y = console.win_top; y < console.win_bottom; ++y)
    std::memmove(cell_at(console.win_left, y), cell_at(console.win_left, y + 1),
                 width_bytes);
  blank_cells(console.win_left, console.win_right, console.win_bottom,
              console.attr);
}

void whole_screen_window() {
  console.win_left = 1;
  console.win_top = 1;
  console.win_right = screen_columns;
  console.win_bottom = console.rows;
  console.cur_x = 1;
  console.cur_y = 1;
}

void check_break() {
  if (break_requested()) honour_break();
}

}  // namespace

void set_scroll_observer(scroll_observer observer, void* context) {
  row_observer = observer;
  row_observer_context = context;
}

void load_standard_palette(uint8_t (&palette)[256][3]) {
  // Registers 0..63 hold the 64 colours of the PC's text palette: bits 0-2
  // add two thirds of blue, green, red, bits 3-5 one third. The rest repeat
  // them; text never shows them.
  for (int i = 0; i < 256; ++i) {
    const int c = i & 63;
    palette[i][0] =
        static_cast<uint8_t>(((c >> 2) & 1) * 42 + ((c >> 5) & 1) * 21);
    palette[i][1] =
        static_cast<uint8_t>(((c >> 1) & 1) * 42 + ((c >> 4) & 1) * 21);
    palette[i][2] = static_cast<uint8_t>((c & 1) * 42 + ((c >> 3) & 1) * 21);
  }
}

void reset_console() {
  set_scroll_observer(nullptr, nullptr);
  console.rows = 25;
  for (int i = 0; i < cell_buffer_size; i += 2) {
    console.cells[i] = ' ';
    console.cells[i + 1] = 0x07;
  }
  whole_screen_window();
  console.start_attr = 0x07;
  console.attr = console.start_attr;
  console.cursor_shape = 0x67;
  load_standard_palette(console.palette);
  std::memset(console.saved_palette, 0, sizeof console.saved_palette);
  console.layer = nullptr;
}

void set_text_mode(int rows) {
  console.rows = rows > 25 ? 50 : 25;
  for (int i = 0; i < cell_buffer_size; i += 2) {
    console.cells[i] = ' ';
    console.cells[i + 1] = 0x07;
  }
  load_standard_palette(console.palette);
  whole_screen_window();
  console.attr = console.start_attr;
}

int screen_rows() { return console.rows; }

void set_window(int left, int top, int right, int bottom) {
  if (left < 1 || top < 1 || right > screen_columns || bottom > console.rows ||
      left > right || top > bottom)
    return;
  console.win_left = left;
  console.win_top = top;
  console.win_right = right;
  console.win_bottom = bottom;
  console.cur_x = left;
  console.cur_y = top;
}

int window_bottom() { return console.win_bottom; }

void clear_window() {
  check_break();
  for (int y = console.win_top; y <= console.win_bottom; ++y)
    blank_cells(console.win_left, console.win_right, y, console.attr);
  console.cur_x = console.win_left;
  console.cur_y = console.win_top;
}

void clear_to_eol() {
  check_break();
  blank_cells(console.cur_x, console.win_right, console.cur_y, console.attr);
}

void move_cursor(int column, int row) {
  const int x = console.win_left + column - 1;
  const int y = console.win_top + row - 1;
  if (column < 1 || row < 1 || x > console.win_right || y > console.win_bottom)
    return;
  console.cur_x = x;
  console.cur_y = y;
}

int cursor_column() { return console.cur_x - console.win_left + 1; }
int cursor_row() { return console.cur_y - console.win_top + 1; }

void set_foreground(int c) {
  if (c < 16 && c >= 0)
    console.attr = static_cast<uint8_t>((console.attr & 0x70) | c);
  else
    console.attr =
        static_cast<uint8_t>((console.attr & 0x70) | (c & 15) | 0x80);
}

void set_background(int c) {
  console.attr = static_cast<uint8_t>((console.attr & 0x8F) | ((c & 7) << 4));
}

void write_char(uint8_t c) {
  check_break();
  switch (c) {
    case 7:
      host().beep();
      return;
    case 8:
      if (console.cur_x > console.win_left) --console.cur_x;
      return;
    case 13:
      console.cur_x = console.win_left;
      return;
    case 10:
      break;
    default: {
      uint8_t* p = cell_at(console.cur_x, console.cur_y);
      p[0] = c;
      p[1] = console.attr;
      if (++console.cur_x <= console.win_right) return;
      console.cur_x = console.win_left;
      break;
    }
  }
  // Line feed, or the cursor went past the window's right edge.
  if (++console.cur_y > console.win_bottom) {
    console.cur_y = console.win_bottom;
    scroll_window_up();
  }
}

void write_text(std::string_view s) {
  for (char c : s) write_char(static_cast<uint8_t>(c));
}

uint8_t read_key() {
  check_break();
  const uint8_t k = host().read_key();
  check_break();
  return k;
}

bool key_waiting() { return break_requested() || host().key_waiting(); }

// A break acts at every delay too, so that a fade never holds it up for
// more than one step.
void delay_millis(unsigned ms) {
  check_break();
  host().delay(ms);
  check_break();
}

void tone(unsigned hz) {
  if (hz >= 19) host().tone(hz);
}

void silence() { host().silence(); }

void set_cursor_shape(uint8_t shape) { console.cursor_shape = shape; }

palette_entry read_palette_entry(int i) {
  const uint8_t* p = console.palette[i & 0xFF];
  return {p[0], p[1], p[2]};
}

void write_palette_entry(int i, uint8_t red, uint8_t green, uint8_t blue) {
  uint8_t* p = console.palette[i & 0xFF];
  p[0] = red & 63;
  p[1] = green & 63;
  p[2] = blue & 63;
}
