#include "art/picture/picture_glyphs.h"

bool has_own_glyphs(const picture_font& font) {
  return (font.count == 256 || font.count == 512) && font.height >= 1 &&
         font.height <= 32 &&
         font.own.size() >= static_cast<std::size_t>(font.count) * font.height;
}

picture_glyphs::picture_glyphs(const picture_font& font) {
  const bool own = has_own_glyphs(font);
  const face_size face = size_of(font.face);
  width_ = own ? (font.nine_wide ? 9 : 8) : face.width;
  height_ = own ? font.height : face.height;
  rows_.resize(static_cast<std::size_t>(512) * height_);
  for (int g = 0; g < 512; ++g)
    for (int y = 0; y < height_; ++y) {
      const auto c = static_cast<uint8_t>(g);
      uint16_t bits;
      if (own) {
        const uint8_t row =
            font.own[static_cast<std::size_t>(g % font.count) * height_ + y];
        bits = font.nine_wide ? widen_to_nine(row, c) : row;
      } else {
        bits = glyph_bits(font.face, c, y);
      }
      rows_[static_cast<std::size_t>(g) * height_ + y] = bits;
    }
}
