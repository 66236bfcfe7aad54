// The pixels of a picture's glyphs, whether its font is a face or its own:
// the size of its cells and the rows of pixels of each of its 512 glyphs.
// png, html and the web font draw every glyph through here.
#pragma once

#include <cstdint>
#include <vector>

#include "art/picture/picture.h"

// Whether the font's own glyphs are there as it says: 256 or 512 glyphs of
// 1 to 32 rows. Otherwise its face draws the picture.
bool has_own_glyphs(const picture_font& font);

// A cell in pixels: the face's size, or the own font's height and 8 or 9
// columns.
face_size cell_size(const picture_font& font);

// Row y of glyph's cell, bit (width - 1 - x) being column x. A nine-wide
// own font repeats the eighth column into the ninth for the line-drawing
// characters 0xC0 to 0xDF of either half, as the VGA does; a glyph past
// the own font's end is blank. A face draws glyphs 256 to 511 as 0 to 255.
uint16_t glyph_row(const picture_font& font, int glyph, int y);

// Every glyph's rows at hand, for the writers that draw cell after cell.
class picture_glyphs {
 public:
  explicit picture_glyphs(const picture_font& font);

  int width() const { return size_.width; }
  int height() const { return size_.height; }
  // glyph_row(font, g, y) for g 0 to 511.
  uint16_t bits(int g, int y) const {
    return rows_[static_cast<std::size_t>(g) * size_.height + y];
  }

 private:
  face_size size_;
  std::vector<uint16_t> rows_;
};
