// The PC's faces as cells of pixels: every code page 437 byte's glyph in
// the VGA's 9x16 and 8x16 faces, the EGA's 8x14 face and the 8x8 face,
// taken from the fonts-pc faces Px IBM VGA9, VGA8, EGA8 and CGA at build
// time. qorart's pictures and the
// window draw with these and nothing else.
#pragma once

#include <cstddef>
#include <cstdint>

enum class glyph_face {
  vga9,    // 9x16: the VGA's text look in 25 rows
  vga8,    // 8x16
  cga,     // 8x8
  vga9x8,  // 9x8: the 8x8 face as the VGA shows it in 50 rows
  ega8,    // 8x14: the EGA's text look in 25 rows
  ega9,    // 9x14: the EGA's face in the VGA's 9-dot cells
};

struct face_size {
  int width, height;
};

constexpr face_size size_of(glyph_face f) {
  switch (f) {
    case glyph_face::vga9:
      return {9, 16};
    case glyph_face::vga8:
      return {8, 16};
    case glyph_face::cga:
      return {8, 8};
    case glyph_face::ega8:
      return {8, 14};
    case glyph_face::ega9:
      return {9, 14};
    case glyph_face::vga9x8:
      break;
  }
  return {9, 8};
}

// Rows of bits as mkglyphs wrote them: bit (width - 1 - x) is column x.
extern const uint16_t vga9_rows[256][16];
extern const uint16_t vga8_rows[256][16];
extern const uint16_t ega8_rows[256][14];
extern const uint16_t cga_rows[256][8];

// An 8-column row widened to 9 as the VGA's 9-dot text mode does it: the
// ninth column repeats the eighth for the line-drawing characters 0xC0 to
// 0xDF, so their lines join; it stays blank for every other character.
constexpr uint16_t widen_to_nine(uint16_t bits8, uint8_t c) {
  const uint16_t ninth = c >= 0xC0 && c <= 0xDF ? (bits8 & 1) : 0;
  return static_cast<uint16_t>(bits8 << 1 | ninth);
}

// Row y of character c's cell.
inline uint16_t glyph_bits(glyph_face f, uint8_t c, int y) {
  switch (f) {
    case glyph_face::vga9:
      return vga9_rows[c][y];
    case glyph_face::vga8:
      return vga8_rows[c][y];
    case glyph_face::cga:
      return cga_rows[c][y];
    case glyph_face::ega8:
      return ega8_rows[c][y];
    case glyph_face::ega9:
      return widen_to_nine(ega8_rows[c][y], c);
    case glyph_face::vga9x8:
      break;
  }
  return widen_to_nine(cga_rows[c][y], c);
}

// Paints character c's cell at out (stride pixels a row) in fg on bg.
template <typename Pixel>
void paint_glyph(glyph_face f, uint8_t c, Pixel fg, Pixel bg, Pixel* out,
                 std::size_t stride) {
  const face_size s = size_of(f);
  for (int y = 0; y < s.height; ++y) {
    const uint16_t bits = glyph_bits(f, c, y);
    Pixel* row = out + static_cast<std::size_t>(y) * stride;
    for (int x = 0; x < s.width; ++x)
      row[x] = (bits >> (s.width - 1 - x)) & 1 ? fg : bg;
  }
}
