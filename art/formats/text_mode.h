// What the binary formats share with the PC's text mode: character and
// attribute pairs as cells, 6-bit colour registers, the widths a canvas
// takes, little-endian words.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "art/formats/format_hints.h"
#include "art/picture/canvas.h"

namespace text_mode {

constexpr int max_width = 4096;

// The width to draw in: the hinted one, or default_width without a hint;
// 0 when the hint is off the range a canvas takes.
int columns(const format_hints& hints, int default_width);
inline const char* bad_width = "a width outside 1 to 4096";

inline uint8_t byte_at(std::string_view bytes, std::size_t at) {
  return static_cast<uint8_t>(bytes[at]);
}
inline unsigned word_at(std::string_view bytes, std::size_t at) {
  return byte_at(bytes, at) | byte_at(bytes, at + 1) << 8;
}

// A character and its attribute byte as a cell: foreground in bits 0-3,
// background in bits 4-6, and bit 7 blink or, with ice, the background's
// bright half.
constexpr picture_cell cell(uint8_t character, uint8_t attribute, bool ice) {
  const bool blink = !ice && (attribute & 0x80);
  return {
      static_cast<uint16_t>(character | (blink ? picture_cell::blink_bit : 0)),
      static_cast<uint16_t>(attribute & 0x0F),
      static_cast<uint16_t>(ice ? attribute >> 4 : (attribute >> 4) & 7)};
}

// Character and attribute pairs drawn row after row from the top left, the
// last row as far as the pairs go; a last odd byte is no cell.
void draw_pairs(canvas& c, std::string_view pairs, bool ice);

// The file's own font of count glyphs (256 or 512) of height rows, one
// byte a row, as the picture's font: 8 pixels wide, as the file draws it.
void use_own_font(std::string_view glyphs, int count, int height, picture& p);

// 16 colour registers of three 6-bit components (48 bytes) as the picture's
// text colours.
void read_text_colours(std::string_view registers, picture& p);
// One register, its components masked to 6 bits, in 8-bit RGB.
rgb8 register_colour(std::string_view rgb6);

}  // namespace text_mode
