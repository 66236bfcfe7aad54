#include "console/window/private/vga_picture.h"

#include "console/pictures/colours.h"
#include "console/pictures/glyph_faces.h"

namespace {

bool has_ink(glyph_face face, uint8_t c) {
  for (int y = 0; y < size_of(face).height; ++y)
    if (glyph_bits(face, c, y) != 0) return true;
  return false;
}

}  // namespace

dirty_rows vga_picture::update(const console_state& model, blink_phase phase) {
  const glyph_face face =
      model.rows == 50 ? glyph_face::vga9x8 : glyph_face::vga9;
  const face_size cell = size_of(face);
  if (model.rows != rows_) {
    rows_ = model.rows;
    everything_ = true;
  }
  uint32_t colours[16];
  for (int i = 0; i < 16; ++i)
    colours[i] = resolve_text_colour(colour_depth::truecolor, model.palette, i);

  // The cursor's scan lines are given for the 8 lines of the PC's smallest
  // cell; a taller cell scales them. First after last hides it.
  const int first = model.cursor_shape >> 4, last = model.cursor_shape & 15;
  const bool cursor_on = first <= last;
  const int cursor_top = first * cell.height / 8;
  const int cursor_bottom = (last + 1) * cell.height / 8 - 1;

  bool text_blinks = false;
  dirty_rows dirty = {vga_height, 0};
  for (int y = 0; y < rows_; ++y) {
    for (int x = 0; x < screen_columns; ++x) {
      const uint8_t* c = &model.cells[(y * screen_columns + x) * 2];
      const uint8_t attr = c[1];
      cell_look look = {
          colours[attr & 15], colours[(attr >> 4) & 7], 0, c[0], 0, -1};
      if ((attr & 0x80) && look.fg != look.bg && has_ink(face, c[0])) {
        text_blinks = true;
        if (!phase.text_shown) look.fg = look.bg;
      }
      if (cursor_on && phase.cursor_shown && x + 1 == model.cur_x &&
          y + 1 == model.cur_y) {
        look.cursor = colours[attr & 15];
        look.cursor_top = static_cast<int8_t>(cursor_top);
        look.cursor_bottom = static_cast<int8_t>(
            cursor_bottom < cell.height ? cursor_bottom : cell.height - 1);
      }
      cell_look& shown = shown_[y * screen_columns + x];
      if (!everything_ && look == shown) continue;
      shown = look;
      uint32_t* out = &pixels_[y * cell.height * vga_width + x * cell.width];
      paint_glyph(face, look.character, look.fg, look.bg, out, vga_width);
      for (int line = look.cursor_top; line <= look.cursor_bottom; ++line)
        for (int i = 0; i < cell.width; ++i)
          out[line * vga_width + i] = look.cursor;
      if (y * cell.height < dirty.top) dirty.top = y * cell.height;
      dirty.bottom = (y + 1) * cell.height;
    }
  }
  everything_ = false;
  // The cursor blinks at twice the text's rate: its edges are the text's too.
  blink_period_ = cursor_on     ? cursor_blink_frames
                  : text_blinks ? text_blink_frames
                                : 0;
  return dirty;
}
