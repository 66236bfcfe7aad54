#include "console/screen_helpers.h"

#include "console/screen.h"

void save_palette() {
  for (int i = 0; i < 64; ++i) {
    const palette_entry e = read_palette_entry(i);
    saved_palette[i][0] = e.red;
    saved_palette[i][1] = e.green;
    saved_palette[i][2] = e.blue;
  }
}

void set_brightness(uint8_t level) {
  for (int i = 0; i < 64; ++i)
    write_palette_entry(i,
                        static_cast<uint8_t>(saved_palette[i][0] * level / 63),
                        static_cast<uint8_t>(saved_palette[i][1] * level / 63),
                        static_cast<uint8_t>(saved_palette[i][2] * level / 63));
}

void fade_in(uint8_t step) {
  for (int level = 0; level <= 63; ++level) {
    set_brightness(static_cast<uint8_t>(level));
    if (step) delay_millis(step);
  }
}

void fade_out(uint8_t step) {
  for (int level = 63; level >= 0; --level) {
    set_brightness(static_cast<uint8_t>(level));
    if (step) delay_millis(step);
  }
}

void fill_rect(int x1, int y1, int x2, int y2, uint8_t ch) {
  if (x1 > x2) {
    fill_rect(x2, y1, x1, y2, ch);
    return;
  }
  if (y1 > y2) {
    fill_rect(x1, y2, x2, y1, ch);
    return;
  }
  short_string row;
  for (int x = x1; x <= x2 && row.len < 80; ++x)
    row.push_back(static_cast<char>(ch));
  for (int y = y1; y <= y2; ++y) write_at(x1, y, row);
}

void write_at(int column, int row, std::string_view text) {
  move_cursor(column, row);
  write_text(text);
}

void clear_screen() { clear_window(); }

short_string upper_text(std::string_view s) {
  short_string out(s);
  for (uint8_t i = 0; i < out.len; ++i)
    if (out.data[i] >= 'a' && out.data[i] <= 'z')
      out.data[i] = static_cast<char>(out.data[i] - 0x20);
  return out;
}

uint8_t upper_char(uint8_t c) {
  if (c >= 'a' && c <= 'z') return static_cast<uint8_t>(c - 0x20);
  if (c == 0xA4) return 0xA5;
  return c;
}
