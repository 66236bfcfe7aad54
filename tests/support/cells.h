// Reading cells back: from the live screen or from a copy a test kept. All
// positions are 1-based screen coordinates, as cell_at takes them.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "console/screen.h"

// A view of 50 rows of cells in cell_buffer's form.
struct screen_view {
  const uint8_t* cells;

  uint8_t char_at(int column, int row) const { return cell(column, row)[0]; }
  uint8_t attr_at(int column, int row) const { return cell(column, row)[1]; }
  // The bytes of length cells of a row from column on.
  std::string text_at(int column, int row, int length) const;
  // True when every cell of the rows is a space in attr.
  bool rows_blank(int from, int to, uint8_t attr) const;

 private:
  const uint8_t* cell(int column, int row) const {
    return cells + (cell_at(column, row) - cell_buffer);
  }
};

// A copy of the whole cell buffer.
struct screen_copy {
  std::array<uint8_t, cell_buffer_size> cells{};

  // What the screen shows now.
  static screen_copy now();
  screen_view view() const { return {cells.data()}; }
  uint8_t char_at(int column, int row) const {
    return view().char_at(column, row);
  }
  uint8_t attr_at(int column, int row) const {
    return view().attr_at(column, row);
  }
  std::string text_at(int column, int row, int length) const {
    return view().text_at(column, row, length);
  }
  friend bool operator==(const screen_copy&, const screen_copy&) = default;
};

// The live screen.
inline screen_view live_screen() { return {cell_buffer}; }
inline uint8_t char_at(int column, int row) {
  return live_screen().char_at(column, row);
}
inline uint8_t attr_at(int column, int row) {
  return live_screen().attr_at(column, row);
}
inline std::string text_at(int column, int row, int length) {
  return live_screen().text_at(column, row, length);
}
inline bool rows_blank(int from, int to, uint8_t attr) {
  return live_screen().rows_blank(from, to, attr);
}

// Every cell of the 50-row buffer set to ch in attr.
void fill_cells(uint8_t ch, uint8_t attr);
// A screen that differs in every cell, standing for whatever was shown
// before a view opened.
void fill_with_pattern();
