// A picture as a PNG: each cell in the picture's face or own font, an
// indexed PNG while the picture shows at most 256 colours (four bits a
// pixel while it uses only its 16 text colours), RGB beyond.
#pragma once

#include <cstdio>

#include "art/picture/picture_source.h"

struct png_options {
  // Each pixel as a square of scale pixels (1 to 8).
  int scale = 1;
};

// Writes picture to out, blinking cells in their visible phase, in the 4:3
// stretch of a VGA display (rows of pixels repeated to make it) when the
// picture asks for it. False when writing failed.
bool write_png(std::FILE* out, const picture_source& picture,
               const png_options& o = {});
