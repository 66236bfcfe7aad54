#include "art/picture/picture_glyphs.h"

bool has_own_glyphs(const picture_font& font) {
  return (font.count == 256 || font.count == 512) && font.height >= 1 &&
         font.height <= 32 &&
         font.own.size() >= static_cast<std::size_t>(font.count) * font.height;
}

face_size cell_size(const picture_font& font) {
  if (!has_own_glyphs(font)) return size_of(font.face);
  return {font.nine_wide ? 9 : 8, font.height};
}

uint16_t glyph_row(const picture_font& font, int glyph, int y) {
  const uint8_t c = static_cast<uint8_t>(glyph & 0xFF);
  if (!has_own_glyphs(font)) return glyph_bits(font.face, c, y);
  if (glyph < 0 || glyph >= font.count) return 0;
  const uint8_t bits =
      font.own[static_cast<std::size_t>(glyph) * font.height + y];
  return font.nine_wide ? widen_to_nine(bits, c) : bits;
}

picture_glyphs::picture_glyphs(const picture_font& font)
    : size_(cell_size(font)),
      rows_(static_cast<std::size_t>(512) * size_.height) {
  for (int g = 0; g < 512; ++g)
    for (int y = 0; y < size_.height; ++y)
      rows_[static_cast<std::size_t>(g) * size_.height + y] =
          glyph_row(font, g, y);
}
