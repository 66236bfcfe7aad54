// iCEDraw (.IDF): a header with the picture's left and right columns, the
// cells with runs marked by the word 1, then an 8x16 font of 256 glyphs and
// 16 colour registers at the end.
#pragma once

#include <string>
#include <string_view>

#include "art/formats/format_hints.h"
#include "art/picture/picture.h"

// x2 - x1 + 1 columns (hints.width is not asked), as many rows as the art
// goes: blank rows at the end are left out (the header's y2 is not asked).
// Backgrounds are always bright, never blinking (hints.ice is not asked).
std::string read_icedraw(std::string_view bytes, const format_hints& hints,
                         picture& p);
