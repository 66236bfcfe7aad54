// A layer of finer cells a program may show in place of the screen's: per
// cell a glyph of up to 511 and 24-bit colours, and the font the window
// draws the glyphs in. For pictures the PC's attribute byte cannot hold
// (art of any colours in a file's own font); the programs that do not show
// one pay nothing and see nothing change.
#pragma once

#include <cstdint>

#include "console/screen.h"

struct layer_cell {
  static constexpr uint16_t glyph_mask = 0x01FF;  // glyphs 0 to 511
  static constexpr uint16_t blink_bit = 0x8000;

  uint16_t code = ' ';  // the glyph, and blink_bit when the cell blinks
  uint32_t fg = 0xAAAAAA, bg = 0;  // 0xRRGGBB

  constexpr int glyph() const { return code & glyph_mask; }
  constexpr bool blinks() const { return (code & blink_bit) != 0; }
  friend constexpr bool operator==(const layer_cell&,
                                   const layer_cell&) = default;
};

inline constexpr int layer_font_glyphs = 512;
inline constexpr int layer_font_max_height = 32;

// The glyphs the window draws: cells of width (8 or 9) by height (1 to 32)
// pixels. A terminal draws each glyph as its code page 437 character, the
// second 256 as the first.
struct layer_font {
  int width = 9;
  int height = 16;
  // Row y of glyph g: bit (width - 1 - x) is pixel x.
  uint16_t rows[layer_font_glyphs][layer_font_max_height];
  // Counts the program's changes of the font, so that the window draws
  // every cell again after one.
  unsigned version = 0;
};

struct cell_layer {
  // Row after row from the top, screen_columns a row; the screen's rows
  // (25 or 50) are shown.
  layer_cell cells[max_screen_rows * screen_columns];
  layer_font font;

  layer_cell& at(int column, int row) {  // 1-based, as on the screen
    return cells[(row - 1) * screen_columns + (column - 1)];
  }
};

// From now on the hosts show layer (which the program keeps, and may
// change at any time, as it does the cells) in place of the cells; null
// goes back to the cells. reset_console goes back too.
void show_cell_layer(const cell_layer* layer);
