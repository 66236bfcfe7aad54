#include "console/screen.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "console/host.h"

console_state console;

namespace {

scroll_observer row_observer = nullptr;
void* row_observer_context = nullptr;

// n cells of spaces in attr from p: a row's worth written four cells at
// a time, the rest copied from what is written already, twice as much each
// time.
void blank_run(uint8_t* p, std::size_t n, uint8_t attr) {
  const uint64_t four = 0x0001000100010001u * (' ' | attr << 8);
  const std::size_t first = std::min<std::size_t>(n, screen_columns);
  std::size_t i = 0;
  for (; i + 4 <= first; i += 4) std::memcpy(p + 2 * i, &four, 8);
  for (; i < first; ++i) {
    p[2 * i] = ' ';
    p[2 * i + 1] = attr;
  }
  for (std::size_t done = first; done < n;) {
    const std::size_t more = std::min(done, n - done);
    std::memcpy(p + 2 * done, p, 2 * more);
    done += more;
  }
}

// Where the cell at (column, row) of the screen is while the window's rows
// may be turned.
uint8_t* cell_of(int column, int row) {
  return cell_at(column, row + console.row_shift[row]);
}

// The window's rows turned by n from where they belong.
void set_turned(int n) {
  console.turned = n;
  const int height = console.win_bottom - console.win_top + 1;
  // The rows above the last n stand n further on, the last n wrap round.
  std::memset(console.row_shift + console.win_top, n, height - n);
  std::memset(console.row_shift + console.win_top + height - n, n - height, n);
}

void blank_cells(int left, int right, int y, uint8_t attr) {
  blank_run(cell_of(left, y), right - left + 1, attr);
}

// Scrolls the window up one row; the new bottom row is blank in text_attr.
// A window as wide as the screen is one block of rows: turned when it may
// be, else moved at once.
void scroll_window_up() {
  if (row_observer && console.win_top == 1) [[unlikely]]
    row_observer(cell_of(1, 1), row_observer_context);
  const int width_bytes = (console.win_right - console.win_left + 1) * 2;
  if (width_bytes == screen_columns * 2 && console.turning) {
    // The top row comes round as the bottom one.
    uint8_t* row = cell_of(1, console.win_top);
    set_turned((console.turned + 1) %
               (console.win_bottom - console.win_top + 1));
    blank_run(row, screen_columns, console.attr);
    return;
  }
  if (width_bytes == screen_columns * 2) {
    std::memmove(cell_at(1, console.win_top), cell_at(1, console.win_top + 1),
                 (console.win_bottom - console.win_top) * width_bytes);
  } else {
    for (int y = console.win_top; y < console.win_bottom; ++y)
      std::memmove(cell_at(console.win_left, y),
                   cell_at(console.win_left, y + 1), width_bytes);
  }
  blank_cells(console.win_left, console.win_right, console.win_bottom,
              console.attr);
}

// The cursor one row down, scrolling the window at its bottom.
void line_feed() {
  if (++console.cur_y > console.win_bottom) {
    console.cur_y = console.win_bottom;
    scroll_window_up();
  }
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

turning_scrolls::turning_scrolls() { console.turning = true; }

turning_scrolls::~turning_scrolls() {
  settle_screen();
  console.turning = false;
}

void settle_screen() {
  if (console.turned == 0) return;
  // The rows before the window's top row go after the others.
  static uint8_t held[cell_buffer_size];
  const std::size_t before = console.turned * screen_columns * 2;
  const std::size_t window =
      (console.win_bottom - console.win_top + 1) * screen_columns * 2;
  uint8_t* top = cell_at(1, console.win_top);
  std::memcpy(held, top, before);
  std::memmove(top, top + before, window - before);
  std::memcpy(top + window - before, held, before);
  set_turned(0);
}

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
  console.turning = false;
  console.turned = 0;
  std::memset(console.row_shift, 0, sizeof console.row_shift);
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
  set_turned(0);  // every cell blank again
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
  settle_screen();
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
  const int width = console.win_right - console.win_left + 1;
  const int height = console.win_bottom - console.win_top + 1;
  // As wide as the screen, the window's rows are one run of cells, in
  // order again once blank.
  if (width == screen_columns) {
    blank_run(cell_at(1, console.win_top), width * height, console.attr);
    set_turned(0);
  } else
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
      uint8_t* p = cell_of(console.cur_x, console.cur_y);
      p[0] = c;
      p[1] = console.attr;
      if (++console.cur_x <= console.win_right) return;
      console.cur_x = console.win_left;
      break;
    }
  }
  // Line feed, or the cursor went past the window's right edge.
  line_feed();
}

// Four characters, the bytes of c lowest first, as four cells in attrs.
uint64_t four_cells(uint32_t c, uint64_t attrs) {
  uint64_t x = c;
  x = (x | x << 16) & 0x0000FFFF0000FFFFu;
  x = (x | x << 8) & 0x00FF00FF00FF00FFu;
  return x | attrs;
}

// A cell's attribute byte in each of four cells.
uint64_t four_attrs() { return 0x0100010001000100u * console.attr; }

void write_cells(std::span<const uint8_t> text) {
  check_break();
  const uint64_t attrs = four_attrs();
  const uint8_t* from = text.data();
  std::size_t left = text.size();
  while (left != 0) {
    // As much as the cursor's row holds.
    const std::size_t room = console.win_right - console.cur_x + 1;
    const std::size_t n = left < room ? left : room;
    uint8_t* to = cell_of(console.cur_x, console.cur_y);
    if (n < 4) {
      for (std::size_t i = 0; i < n; ++i) {
        to[2 * i] = from[i];
        to[2 * i + 1] = console.attr;
      }
    } else {
      // Four characters spread to the low byte of four cells at a time,
      // the last four ending the row's part (again, where n is no
      // multiple of four).
      auto four = [&](std::size_t i) {
        uint32_t c;
        std::memcpy(&c, from + i, 4);
        const uint64_t x = four_cells(c, attrs);
        std::memcpy(to + 2 * i, &x, 8);
      };
      for (std::size_t i = 0; i + 4 <= n; i += 4) four(i);
      if (n % 4 != 0) four(n - 4);
    }
    from += n;
    left -= n;
    console.cur_x += static_cast<int>(n);
    if (n == room) {
      console.cur_x = console.win_left;
      line_feed();
    }
  }
}

// The first n cells of sixteen bytes, n from 0 to 8.
constexpr struct cell_mask_table {
  alignas(16) uint8_t of[9][16] = {};
  constexpr cell_mask_table() {
    for (int n = 0; n <= 8; ++n)
      for (int i = 0; i < 2 * n; ++i) of[n][i] = 0xFF;
  }
} cell_masks;

void write_cells(uint64_t chars, unsigned n) {
  uint8_t* to = cell_of(console.cur_x, console.cur_y);
  // Where the row holds them and sixteen bytes of cells follow: the cells
  // they cover taken with them, the others put back as they were.
  if (static_cast<int>(n) > console.win_right - console.cur_x ||
      to + 16 > console.cells + cell_buffer_size) {
    uint8_t text[8];
    std::memcpy(text, &chars, 8);
    write_cells({text, n});
    return;
  }
  check_break();
#if defined(__SSE2__)
  const __m128i cells =
      _mm_unpacklo_epi8(_mm_cvtsi64_si128(static_cast<long long>(chars)),
                        _mm_set1_epi8(static_cast<char>(console.attr)));
  const __m128i mask =
      _mm_load_si128(reinterpret_cast<const __m128i*>(cell_masks.of[n]));
  const __m128i old = _mm_loadu_si128(reinterpret_cast<const __m128i*>(to));
  _mm_storeu_si128(
      reinterpret_cast<__m128i*>(to),
      _mm_or_si128(_mm_and_si128(mask, cells), _mm_andnot_si128(mask, old)));
#else
  const uint64_t attrs = four_attrs();
  uint64_t cells[2] = {four_cells(static_cast<uint32_t>(chars), attrs),
                       four_cells(static_cast<uint32_t>(chars >> 32), attrs)};
  uint64_t mask[2], old[2];
  std::memcpy(mask, cell_masks.of[n], 16);
  std::memcpy(old, to, 16);
  for (int i = 0; i < 2; ++i)
    old[i] = (old[i] & ~mask[i]) | (cells[i] & mask[i]);
  std::memcpy(to, old, 16);
#endif
  console.cur_x += static_cast<int>(n);
}

void write_text(std::string_view s) {
  for (char c : s) write_char(static_cast<uint8_t>(c));
}

uint8_t read_key() {
  check_break();
  settle_screen();
  const uint8_t k = host().read_key();
  check_break();
  return k;
}

bool key_waiting() { return break_requested() || host().key_waiting(); }

std::size_t quiet_polls(std::size_t n) {
  return break_requested() ? 0 : host().quiet_polls(n);
}

void skip_polls(std::size_t n) { host().skip_polls(n); }

// A break acts at every delay too, so that a fade never holds it up for
// more than one step.
void delay_millis(unsigned ms) {
  check_break();
  settle_screen();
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
