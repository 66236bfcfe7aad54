// A pane's screen as cells: capture-pane -e output parsed into glyphs and
// colours, so that tests can ask what stands where and in which colours.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct pane_cell {
  std::string glyph = " ";  // UTF-8
  int fg = -1;              // 0xRRGGBB, -1 the terminal's default
  int bg = -1;
  bool blink = false;
};

class pane_screen {
 public:
  pane_screen() = default;
  // capture-pane -p -e -N output.
  static pane_screen parse(std::string_view capture);

  int rows() const { return static_cast<int>(cells_.size()); }
  // 1-based; a default blank cell outside what was captured.
  const pane_cell& at(int column, int row) const;
  // The glyphs of length cells from (column, row).
  std::string text(int column, int row, int length) const;
  // Row as text, trailing blanks dropped.
  std::string row_text(int row) const;
  // Whether text stands anywhere on the screen (within one row).
  bool contains(std::string_view text) const;
  // PC attribute of a cell (background 0-7, foreground 0-15, blink bit) when
  // both colours are standard text colours; -1 otherwise.
  int attr(int column, int row) const;
  // Whether every cell of the rectangle shows a blank in black.
  bool blank(int left, int top, int right, int bottom) const;

 private:
  std::vector<std::vector<pane_cell>> cells_;
};

// RGB of the 16 standard text colours, as the terminal host sends them.
int pc_rgb(int colour);
// The standard text colour of an RGB value, -1 for none.
int pc_colour(int rgb);
// Text with one glyph repeated.
std::string repeat(std::string_view glyph, int count);
