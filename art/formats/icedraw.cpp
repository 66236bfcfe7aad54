#include "art/formats/icedraw.h"

#include <algorithm>
#include <cstdint>

#include "art/formats/text_mode.h"

namespace {

using text_mode::byte_at;
using text_mode::word_at;

constexpr std::size_t header_size = 12, font_size = 256 * 16,
                      registers_size = 16 * 3;

// iCEDraw pads a picture out to its canvas with a run of blanks: rows past
// the art's last, all glyphs the font leaves blank on background 0, are no
// part of it.
void drop_blank_rows(picture& p) {
  bool blank[256];
  for (int g = 0; g < 256; ++g)
    blank[g] = std::all_of(p.font.own.begin() + g * 16,
                           p.font.own.begin() + (g + 1) * 16,
                           [](uint8_t row) { return row == 0; });
  int rows = p.rows();
  while (rows > 0 && std::all_of(p.row(rows - 1), p.row(rows - 1) + p.width,
                                 [&](const picture_cell& c) {
                                   return blank[c.glyph() & 0xFF] && c.bg == 0;
                                 }))
    --rows;
  p.cells.resize(static_cast<std::size_t>(rows) * p.width);
}

}  // namespace

std::string read_icedraw(std::string_view bytes, const format_hints& hints,
                         picture& p) {
  if (bytes.size() < header_size + font_size + registers_size)
    return "too short for an iCEDraw file";
  const unsigned x1 = word_at(bytes, 4), x2 = word_at(bytes, 8);
  if (x2 < x1) return "a right edge left of the left";
  const unsigned width = x2 - x1 + 1;
  if (width > text_mode::max_width) return text_mode::bad_width;

  canvas c(p, static_cast<int>(width), hints.max_rows);
  const std::size_t font_at = bytes.size() - font_size - registers_size;
  text_mode::use_own_font(bytes.substr(font_at, font_size), 256, 16, p);
  text_mode::read_text_colours(bytes.substr(font_at + font_size), p);

  // Character and attribute pairs; the pair 1, 0 (the word 1) starts a run:
  // a count word, then the character and attribute it repeats.
  const std::string_view data =
      bytes.substr(header_size, font_at - header_size);
  uint64_t done = 0;
  for (std::size_t at = 0; at + 1 < data.size();) {
    uint8_t character = byte_at(data, at), attribute = byte_at(data, at + 1);
    unsigned count = 1;
    at += 2;
    if (character == 1 && attribute == 0) {
      if (data.size() - at < 4) return "a run past the end";
      count = word_at(data, at);
      character = byte_at(data, at + 2);
      attribute = byte_at(data, at + 3);
      at += 4;
    }
    const picture_cell cell = text_mode::cell(character, attribute, true);
    for (unsigned i = 0; i < count; ++i, ++done) {
      picture_cell* out =
          c.at(static_cast<int>(done % width), static_cast<int>(done / width));
      if (!out) {  // past the row limit
        done += count - i;
        break;
      }
      *out = cell;
    }
  }
  drop_blank_rows(p);
  return "";
}
