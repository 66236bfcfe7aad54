// ArtWorx (.ADF): a version byte, 64 colour registers, an 8x16 font of 256
// glyphs, then the cells of 80 columns.
#pragma once

#include <string>
#include <string_view>

#include "art/formats/format_hints.h"
#include "art/picture/picture.h"

// The text colours are the registers the EGA shows them in (0-5, 20, 7,
// 56-63); backgrounds are always bright, never blinking. hints.width and
// hints.ice are not asked.
std::string read_artworx(std::string_view bytes, const format_hints& hints,
                         picture& p);
