#include "art/view/view_layer.h"

#include <algorithm>

#include "art/picture/picture_glyphs.h"
#include "console/screen.h"

namespace {

picture_font font_for_rows(const picture_font& font, int rows) {
  picture_font f = font;
  if (rows == 50 && !has_own_glyphs(f) && size_of(f.face).height > 8)
    f.face = size_of(f.face).width == 9 ? glyph_face::vga9x8 : glyph_face::cga;
  return f;
}

struct standard_colours {
  uint32_t of[16];
  standard_colours() {
    uint8_t registers[256][3];
    load_standard_palette(registers);
    for (int c = 0; c < 16; ++c)
      of[c] = layer_rgb(text_colour_rgb8(registers, c));
  }
};

}  // namespace

void set_layer_font(layer_font& to, const picture_font& font, int rows) {
  const picture_font f = font_for_rows(font, rows);
  const face_size cell = cell_size(f);
  to.width = std::clamp(cell.width, 8, 9);
  to.height = std::clamp(cell.height, 1, layer_font_max_height);
  for (int g = 0; g < layer_font_glyphs; ++g)
    for (int y = 0; y < to.height; ++y) to.rows[g][y] = glyph_row(f, g, y);
  ++to.version;
}

uint32_t text_rgb(int colour) {
  static const standard_colours standard;
  return standard.of[colour & 15];
}
