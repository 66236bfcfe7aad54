// Screens checked a row at a time, written as the .scr pictures are: a row
// of glyphs (code page 437 glyphs in UTF-8, one per cell) and, where the
// colours matter, a row of attribute keys, each key standing for the
// attribute given beside the rows. Each glyph stands for its one byte (a
// space is 0x20, never 0x00). A failure shows every row that differs,
// wanted against got.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "support/cells.h"

struct screen_area {
  // Screen position of the first cell of the first row.
  int column = 1;
  int row = 1;
  std::vector<std::string> glyphs = {};
  // One key per cell; a space leaves the cell's attribute unchecked. Empty:
  // no attribute is checked.
  std::vector<std::string> attrs = {};
  std::map<char, uint8_t> keys = {};
};

testing::AssertionResult shows(screen_view screen, const screen_area& want);
inline testing::AssertionResult shows(const screen_copy& screen,
                                      const screen_area& want) {
  return shows(screen.view(), want);
}
// The live screen.
inline testing::AssertionResult shows(const screen_area& want) {
  return shows(live_screen(), want);
}

// The glyphs of a row as UTF-8, as a glyph row would write them.
std::string glyph_row(screen_view screen, int column, int row, int length);
