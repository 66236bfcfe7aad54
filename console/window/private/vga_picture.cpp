#include "console/window/private/vga_picture.h"

#include <algorithm>

#include "console/pictures/colours.h"
#include "console/pictures/glyph_faces.h"

namespace {

// The glyphs a picture is drawn in: a face, or a cell layer's font.
struct glyph_source {
  glyph_face face;
  const layer_font* font;  // null: the face
  int width, height;

  uint16_t bits(int glyph, int y) const {
    return font ? font->rows[glyph][y]
                : glyph_bits(face, static_cast<uint8_t>(glyph), y);
  }
  bool has_ink(int glyph) const {
    for (int y = 0; y < height; ++y)
      if (bits(glyph, y) != 0) return true;
    return false;
  }
};

glyph_source source_of(const console_state& model) {
  if (model.layer) {
    const layer_font& f = model.layer->font;
    return {glyph_face::vga9, &f, std::clamp(f.width, 8, 9),
            std::clamp(f.height, 1, layer_font_max_height)};
  }
  const glyph_face face =
      model.rows == 50 ? glyph_face::vga9x8 : glyph_face::vga9;
  return {face, nullptr, size_of(face).width, size_of(face).height};
}

}  // namespace

dirty_rows vga_picture::update(const console_state& model, blink_phase phase) {
  const glyph_source glyphs = source_of(model);
  const int cell_width = glyphs.width, cell_height = glyphs.height;
  const unsigned font_version = model.layer ? model.layer->font.version : 0;
  if (model.rows != rows_ || model.layer != layer_ ||
      font_version != font_version_ || cell_width * screen_columns != width_ ||
      cell_height * model.rows != height_) {
    rows_ = model.rows;
    layer_ = model.layer;
    font_version_ = font_version;
    width_ = cell_width * screen_columns;
    height_ = cell_height * rows_;
    everything_ = true;
  }
  uint32_t colours[16];
  for (int i = 0; i < 16; ++i)
    colours[i] = resolve_text_colour(colour_depth::truecolor, model.palette, i);

  // The cursor's scan lines are given for the 8 lines of the PC's smallest
  // cell; a taller cell scales them. First after last hides it.
  const int first = model.cursor_shape >> 4, last = model.cursor_shape & 15;
  const bool cursor_on = first <= last;
  const int cursor_top = first * cell_height / 8;
  const int cursor_bottom = (last + 1) * cell_height / 8 - 1;

  bool text_blinks = false;
  dirty_rows dirty = {height_, 0};
  for (int y = 0; y < rows_; ++y) {
    for (int x = 0; x < screen_columns; ++x) {
      cell_look look;
      bool blinks;
      if (layer_) {
        const layer_cell& c = layer_->cells[y * screen_columns + x];
        look = {c.fg & 0xFFFFFF,
                c.bg & 0xFFFFFF,
                0,
                static_cast<uint16_t>(c.glyph()),
                0,
                -1};
        blinks = c.blinks();
      } else {
        const uint8_t* c = &model.cells[(y * screen_columns + x) * 2];
        const uint8_t attr = c[1];
        look = {colours[attr & 15], colours[(attr >> 4) & 7], 0, c[0], 0, -1};
        blinks = attr & 0x80;
      }
      const uint32_t ink = look.fg;
      if (blinks && look.fg != look.bg && glyphs.has_ink(look.glyph)) {
        text_blinks = true;
        if (!phase.text_shown) look.fg = look.bg;
      }
      if (cursor_on && phase.cursor_shown && x + 1 == model.cur_x &&
          y + 1 == model.cur_y) {
        look.cursor = ink;
        look.cursor_top = static_cast<int8_t>(cursor_top);
        look.cursor_bottom = static_cast<int8_t>(
            cursor_bottom < cell_height ? cursor_bottom : cell_height - 1);
      }
      cell_look& shown = shown_[y * screen_columns + x];
      if (!everything_ && look == shown) continue;
      shown = look;
      uint32_t* out = &pixels_[y * cell_height * stride + x * cell_width];
      for (int line = 0; line < cell_height; ++line) {
        const uint16_t bits = glyphs.bits(look.glyph, line);
        uint32_t* row = out + line * stride;
        for (int i = 0; i < cell_width; ++i)
          row[i] = (bits >> (cell_width - 1 - i)) & 1 ? look.fg : look.bg;
      }
      for (int line = look.cursor_top; line <= look.cursor_bottom; ++line)
        for (int i = 0; i < cell_width; ++i)
          out[line * stride + i] = look.cursor;
      if (y * cell_height < dirty.top) dirty.top = y * cell_height;
      dirty.bottom = (y + 1) * cell_height;
    }
  }
  everything_ = false;
  // The cursor blinks at twice the text's rate: its edges are the text's too.
  blink_period_ = cursor_on     ? cursor_blink_frames
                  : text_blinks ? text_blink_frames
                                : 0;
  return dirty;
}
