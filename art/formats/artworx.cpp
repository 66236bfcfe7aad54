#include "art/formats/artworx.h"

#include "art/formats/text_mode.h"

namespace {

constexpr std::size_t registers_at = 1, font_at = registers_at + 64 * 3,
                      font_size = 256 * 16, cells_at = font_at + font_size;

}  // namespace

std::string read_artworx(std::string_view bytes, const format_hints& hints,
                         picture& p) {
  if (bytes.size() < cells_at) return "too short for an ArtWorx header";
  canvas c(p, 80, hints.max_rows);
  for (int i = 0; i < 16; ++i)
    p.palette[i] = text_mode::register_colour(
        bytes.substr(registers_at + 3 * text_colour_register[i], 3));
  text_mode::use_own_font(bytes.substr(font_at, font_size), 256, 16, p);
  text_mode::draw_pairs(c, bytes.substr(cells_at), true);
  return "";
}
