// A picture that readers draw on: a fixed width, rows added as the art
// reaches them, and a palette that takes 24-bit colours as they come.
#pragma once

#include <cstdint>

#include "art/picture/palette_index.h"
#include "art/picture/picture.h"

class canvas {
 public:
  // The most cells a canvas keeps, so that a picture kept whole stays
  // small in memory (3.2 MB) whatever the file: a wide one keeps fewer rows.
  static constexpr int most_cells = 540000;

  // Draws on p, which it starts afresh: width columns (1 to 4096), the
  // text colours of the standard registers, no rows. Rows past max_rows
  // (or past most_cells) are left out and p.cut says so.
  canvas(picture& p, int width, int max_rows);

  int width() const { return p_.width; }
  int rows() const { return p_.rows(); }
  int max_rows() const { return max_rows_; }

  // The cell at column x, row y (0-based), adding blank rows down to y;
  // nullptr when x is off the canvas or y past max_rows.
  picture_cell* at(int x, int y);
  // Adds blank rows until there are n (no more than max_rows).
  void grow_to(int n);

  // The palette index of a 24-bit colour, added the first time it is
  // asked for. Pictures with more colours than an index holds share the
  // last index among the rest.
  uint16_t colour(rgb8 c);

  // The blank cell new rows are made of: a space, grey on black.
  static constexpr picture_cell blank = {' ', 7, 0};

 private:
  picture& p_;
  int max_rows_;
  palette_index colours_;
};
