#include "support/cells.h"

#include <cstring>

std::string screen_view::text_at(int column, int row, int length) const {
  std::string s;
  for (int i = 0; i < length; ++i)
    s.push_back(static_cast<char>(char_at(column + i, row)));
  return s;
}

bool screen_view::rows_blank(int from, int to, uint8_t attr) const {
  for (int y = from; y <= to; ++y)
    for (int x = 1; x <= screen_columns; ++x)
      if (char_at(x, y) != ' ' || attr_at(x, y) != attr) return false;
  return true;
}

screen_copy screen_copy::now() {
  screen_copy s;
  std::memcpy(s.cells.data(), cell_buffer, s.cells.size());
  return s;
}

void fill_cells(uint8_t ch, uint8_t attr) {
  for (int i = 0; i < cell_buffer_size; i += 2) {
    cell_buffer[i] = ch;
    cell_buffer[i + 1] = attr;
  }
}

void fill_with_pattern() {
  for (int i = 0; i < cell_buffer_size; ++i)
    cell_buffer[i] = static_cast<uint8_t>((i * 7 + 3) % 251);
}
