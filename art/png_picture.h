// A picture as an indexed 16-colour PNG in the PC faces' glyph cells.
#pragma once

#include <cstdio>

#include "console/pictures/glyph_faces.h"

class stored_picture;

// Writes picture to out, one cell of face for each character: blinking
// cells in their visible phase, or bit 7 as a bright background with ice.
// False when writing failed.
bool write_png(std::FILE* out, const stored_picture& picture, glyph_face face,
               bool ice);
