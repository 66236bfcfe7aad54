#include "art/formats/text_mode.h"

#include <algorithm>

namespace text_mode {

int columns(const format_hints& hints, int default_width) {
  if (hints.width == 0) return default_width;
  return hints.width > 0 && hints.width <= max_width ? hints.width : 0;
}

void draw_pairs(canvas& c, std::string_view pairs, bool ice) {
  const std::size_t cells = pairs.size() / 2;
  const std::size_t width = static_cast<std::size_t>(c.width());
  // One row past the limit, if the pairs go that far, marks the cut.
  const std::size_t rows = (cells + width - 1) / width;
  c.grow_to(static_cast<int>(
      std::min<std::size_t>(rows, static_cast<std::size_t>(c.max_rows()) + 1)));
  const std::size_t room = static_cast<std::size_t>(c.rows()) * width;
  picture_cell* out = c.rows() > 0 ? c.at(0, 0) : nullptr;
  for (std::size_t i = 0; i < cells && i < room; ++i)
    out[i] = cell(byte_at(pairs, 2 * i), byte_at(pairs, 2 * i + 1), ice);
}

void use_own_font(std::string_view glyphs, int count, int height, picture& p) {
  p.font.own.assign(glyphs.begin(), glyphs.end());
  p.font.count = count;
  p.font.height = height;
  p.font.nine_wide = false;
}

rgb8 register_colour(std::string_view rgb6) {
  const auto eight = [&](std::size_t i) {
    return component_rgb8(static_cast<uint8_t>(byte_at(rgb6, i)));
  };
  return {eight(0), eight(1), eight(2)};
}

void read_text_colours(std::string_view registers, picture& p) {
  for (std::size_t c = 0; c < 16; ++c)
    p.palette[c] = register_colour(registers.substr(3 * c, 3));
}

}  // namespace text_mode
