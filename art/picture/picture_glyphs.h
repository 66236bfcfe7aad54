// The pixels of a picture's glyphs, whether its font is a face or its own.
#pragma once

#include <cstdint>

#include "art/picture/picture.h"

// A cell in pixels: the face's size, or the own font's height and 8 or 9
// columns.
face_size cell_size(const picture_font& font);

// Row y of glyph's cell, bit (width - 1 - x) being column x. A nine-wide
// own font repeats the eighth column into the ninth for the line-drawing
// characters 0xC0 to 0xDF of either half, as the VGA does; a glyph past
// the own font's end is blank.
uint16_t glyph_row(const picture_font& font, int glyph, int y);
