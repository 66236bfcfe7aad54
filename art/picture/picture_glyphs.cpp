#include "art/picture/picture_glyphs.h"

face_size cell_size(const picture_font& font) {
  if (font.own.empty()) return size_of(font.face);
  return {font.nine_wide ? 9 : 8, font.height};
}

uint16_t glyph_row(const picture_font& font, int glyph, int y) {
  const uint8_t c = static_cast<uint8_t>(glyph & 0xFF);
  if (font.own.empty()) return glyph_bits(font.face, c, y);
  if (glyph < 0 || glyph >= font.count) return 0;
  const uint8_t bits =
      font.own[static_cast<std::size_t>(glyph) * font.height + y];
  return font.nine_wide ? widen_to_nine(bits, c) : bits;
}
