#include "art/formats/tundra.h"

#include <cstdint>
#include <limits>

#include "art/formats/text_mode.h"

namespace {

using text_mode::byte_at;

constexpr std::string_view header = "\x18TUNDRA24";

uint32_t big_endian(std::string_view bytes, std::size_t at) {
  return static_cast<uint32_t>(byte_at(bytes, at)) << 24 |
         byte_at(bytes, at + 1) << 16 | byte_at(bytes, at + 2) << 8 |
         byte_at(bytes, at + 3);
}

// A colour as the commands give it: a byte that is not read, then R, G, B.
rgb8 colour_at(std::string_view bytes, std::size_t at) {
  return {byte_at(bytes, at + 1), byte_at(bytes, at + 2),
          byte_at(bytes, at + 3)};
}

}  // namespace

std::string read_tundra(std::string_view bytes, const format_hints& hints,
                        picture& p) {
  const int width = text_mode::columns(hints, 80);
  if (width == 0) return text_mode::bad_width;
  if (bytes.size() < header.size()) return "too short for a TundraDraw header";
  if (bytes.substr(0, header.size()) != header) return "not a TundraDraw file";

  canvas c(p, width, hints.max_rows);
  uint16_t fg = c.colour({0, 0, 0}), bg = fg;
  // Rows past the limit are all the same to the canvas.
  const uint32_t far_row = static_cast<uint32_t>(hints.max_rows);
  int x = 0, y = 0;
  for (std::size_t at = header.size(); at < bytes.size();) {
    const uint8_t command = byte_at(bytes, at++);
    uint8_t character = command;
    std::size_t need = 0;
    if (command == 1)
      need = 8;
    else if (command == 2 || command == 4)
      need = 5;
    else if (command == 6)
      need = 9;
    if (bytes.size() - at < need) return "a command past the end";
    if (command == 1) {
      const uint32_t row = big_endian(bytes, at);
      const uint32_t column = big_endian(bytes, at + 4);
      if (column >= static_cast<uint32_t>(width))
        return "a position past the right edge";
      y = static_cast<int>(row < far_row ? row : far_row);
      x = static_cast<int>(column);
      at += need;
      continue;
    }
    if (need > 0) {
      character = byte_at(bytes, at);
      if (command == 2 || command == 6) fg = c.colour(colour_at(bytes, at + 1));
      if (command == 4) bg = c.colour(colour_at(bytes, at + 1));
      if (command == 6) bg = c.colour(colour_at(bytes, at + 5));
      at += need;
    }
    if (x == width) {
      x = 0;
      if (y < std::numeric_limits<int>::max()) ++y;
    }
    if (picture_cell* cell = c.at(x, y)) *cell = {character, fg, bg};
    ++x;
  }
  return "";
}
