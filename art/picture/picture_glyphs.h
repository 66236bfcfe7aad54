// How a picture's glyphs look: the size of its cells and the rows of pixels
// of each of its 512 glyphs, from its face or from the file's own font.
// png and html draw every glyph through here.
#pragma once

#include <cstdint>
#include <vector>

#include "art/picture/picture.h"

class picture_glyphs {
 public:
  explicit picture_glyphs(const picture_font& font);

  int width() const { return width_; }
  int height() const { return height_; }
  // Row y of glyph g (0 to 511): bit (width() - 1 - x) is pixel x. A font
  // of 256 glyphs draws glyphs 256 to 511 as glyphs 0 to 255.
  uint16_t bits(int g, int y) const {
    return rows_[static_cast<std::size_t>(g) * height_ + y];
  }

 private:
  int width_, height_;
  std::vector<uint16_t> rows_;
};

// Whether the font's own glyphs are there as it says: 256 or 512 glyphs of
// 1 to 32 rows. Otherwise its face draws the picture.
bool has_own_glyphs(const picture_font& font);
