// A picture's looks as the console's cell layer takes them: its glyphs as
// the layer's font, its palette's colours as 24-bit values.
#pragma once

#include <cstdint>

#include "art/picture/picture.h"
#include "console/cell_layer.h"

// The face or own font of a picture for a screen of rows rows: at 50 rows
// a taller face is drawn in the 8-row face of its width, as the VGA did; a
// file's own font is drawn as it is.
void set_layer_font(layer_font& to, const picture_font& font, int rows);

constexpr uint32_t layer_rgb(rgb8 c) {
  return static_cast<uint32_t>(c.red << 16 | c.green << 8 | c.blue);
}

// The 16 text colours as the standard registers show them.
uint32_t text_rgb(int colour);
