// TundraDraw (.TND): a header (byte 24, "TUNDRA24"), then commands in
// 24-bit colour: 1 places the cursor (row and column, 32-bit big-endian),
// 2, 4 and 6 draw a character in a new foreground, background or both
// (each a 0 byte and R, G, B); any other byte is a character.
#pragma once

#include <string>
#include <string_view>

#include "art/formats/format_hints.h"
#include "art/picture/picture.h"

// hints.width columns (80 without), black on black until a colour is set;
// rows past the last character are not drawn. hints.ice is not asked. The
// face is left to the caller.
std::string read_tundra(std::string_view bytes, const format_hints& hints,
                        picture& p);
