#include "art/picture/canvas.h"

#include <algorithm>
#include <limits>

canvas::canvas(picture& p, int width, int max_rows)
    : p_(p),
      max_rows_(std::min(max_rows, most_cells / std::max(width, 1))),
      colours_(p.palette, std::numeric_limits<uint16_t>::max() + 1u,
               palette_index::when_full::last) {
  p_ = picture{};
  p_.width = width;
  p_.palette = standard_text_colours();
  // The whole picture's room at once: untouched until drawn, and never
  // copied on the way.
  p_.cells.reserve(static_cast<std::size_t>(max_rows_) * width);
}

void canvas::grow_to(int n) {
  if (n > max_rows_) {
    p_.cut = true;
    n = max_rows_;
  }
  if (n > rows())
    p_.cells.resize(static_cast<std::size_t>(n) * p_.width, blank);
}

picture_cell* canvas::at(int x, int y) {
  if (x < 0 || x >= p_.width || y < 0) return nullptr;
  if (y >= rows()) {
    grow_to(y + 1);
    if (y >= rows()) return nullptr;
  }
  return &p_.row(y)[x];
}

uint16_t canvas::colour(rgb8 c) { return colours_.of(c); }
