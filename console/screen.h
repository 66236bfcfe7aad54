// The emulated PC text screen: cells, rows, output window, cursor, text
// attribute, colour registers and the keyboard, speaker and timer as the
// programs see them. A pure model: what reaches a terminal is the host's
// business (host.h).
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "console/short_string.h"

inline constexpr int screen_columns = 80;
inline constexpr int max_screen_rows = 50;
inline constexpr int cell_buffer_size = screen_columns * max_screen_rows * 2;

struct cell_layer;

// Every piece of console state, kept in one record so that tests (and the
// hosts, which draw it) can see it whole and start from a clean one.
struct console_state {
  uint8_t cells[cell_buffer_size];
  int rows;  // 25 or 50
  // Output window in 1-based screen coordinates.
  int win_left, win_top, win_right, win_bottom;
  // Cursor in 1-based screen coordinates; always inside the window.
  int cur_x, cur_y;
  uint8_t attr;
  uint8_t start_attr;
  uint8_t cursor_shape;
  uint8_t palette[256][3];  // 6-bit components
  // The text colours' registers as save_palette last found them (all zero
  // before), for the fades to scale.
  uint8_t saved_palette[64][3];
  // What the hosts show in place of the cells, when not null
  // (cell_layer.h).
  const cell_layer* layer;
  // While a display streams (turning_scrolls), a window as wide as the
  // screen scrolls by turning its rows round rather than moving them: its
  // top row stands turned rows further down in cells, the rows below it
  // wrapping round to the window's top. 0 when cells is in order.
  bool turning;
  int turned;
  // How many rows of cells further on each screen row (1-based) stands:
  // 0, but for the rows of a turned window.
  int8_t row_shift[max_screen_rows + 1];
};

extern console_state console;

// The console's cells: character then attribute, 160 bytes a row.
inline auto& cell_buffer = console.cells;
// Attribute of all writing and clearing; read and set directly.
inline uint8_t& text_attr = console.attr;

// The cell at (column, row) of the screen (1-based, screen coordinates) in
// cell_buffer: character, then attribute. For copies straight into the
// screen, which move no cursor and scroll nothing.
inline uint8_t* cell_at(int column, int row) {
  return &console.cells[((row - 1) * screen_columns + (column - 1)) * 2];
}

// While one lives, scrolls turn the window's rows instead of moving every
// cell (console_state::turned) and cell_buffer may hold them out of order;
// at its end they are put in order. The console does so before every key
// read and delay, the live hosts before every frame: anything else that
// reads cell_buffer meanwhile calls settle_screen first.
class turning_scrolls {
 public:
  turning_scrolls();
  ~turning_scrolls();
  turning_scrolls(const turning_scrolls&) = delete;
  turning_scrolls& operator=(const turning_scrolls&) = delete;
};
// cell_buffer in order: the turned rows put back where they belong.
void settle_screen();

// Told of each row as it scrolls off the top of the screen, before it goes:
// its 80 cells (160 bytes). Unset, it costs nothing; the programs never set
// it, qorart keeps the rows a picture scrolls away.
using scroll_observer = void (*)(const uint8_t* row, void* context);
void set_scroll_observer(scroll_observer observer, void* context);

// Puts the console in the state a freshly started program finds: 25 rows,
// every cell a space in 0x07, start attribute 0x07, standard registers,
// normal cursor. Tests call it between programs.
void reset_console();

// The colour registers a display mode starts with.
void load_standard_palette(uint8_t (&palette)[256][3]);

void set_text_mode(int rows);
int screen_rows();

void set_window(int left, int top, int right, int bottom);
int window_bottom();
void clear_window();
void clear_to_eol();

void move_cursor(int column, int row);
int cursor_column();
int cursor_row();

void set_foreground(int c);
void set_background(int c);

void write_char(uint8_t c);
void write_text(std::string_view s);
// write_char of each byte in turn, for text without 7, 8, 10 and 13: the
// cells of a row in one go.
void write_cells(std::span<const uint8_t> text);
// The same for 1 to 8 characters given as the bytes of a word, lowest
// first: the first n of them.
void write_cells(uint64_t chars, unsigned n);

uint8_t read_key();
bool key_waiting();
// How many of the next key_waiting calls, at most n, would surely say no
// while only the screen is written (none while a break is pending); and
// that many calls made at once. A display streams that many bytes without
// asking.
std::size_t quiet_polls(std::size_t n);
void skip_polls(std::size_t n);
void delay_millis(unsigned ms);
void tone(unsigned hz);
void silence();

// High nibble first scan line, low nibble last; first after last hides it.
inline constexpr uint8_t cursor_hidden = 0x70;
inline constexpr uint8_t cursor_normal = 0x67;
void set_cursor_shape(uint8_t shape);

struct palette_entry {
  uint8_t red, green, blue;
};
palette_entry read_palette_entry(int i);
void write_palette_entry(int i, uint8_t red, uint8_t green, uint8_t blue);

// Directory listing of the current directory, sorted by name; names with a
// byte below 32 are left out. Returns 0 and fills name when an entry is
// found, non-zero when none is left.
int find_first(std::string_view pattern, uint8_t mask, short_string& name);
int find_next(short_string& name);
