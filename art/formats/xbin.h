// XBin (.XB): a header with the picture's size, then optionally its own 16
// colours, its own font of 1 to 32 rows and 256 or 512 glyphs, and the
// cells, plain or in runs.
#pragma once

#include <string>
#include <string_view>

#include "art/formats/format_hints.h"
#include "art/picture/picture.h"

// The width and height are the header's (hints.width is not asked), bit 7
// of an attribute is as the file's non-blink flag says (hints.ice is not
// asked). With 512 glyphs, attribute bit 3 picks the font's second half and
// the foreground has 8 colours. Without a font of its own the face is left
// to the caller.
std::string read_xbin(std::string_view bytes, const format_hints& hints,
                      picture& p);

// Whether the header asks for iCE colours (its non-blink flag): false for
// bytes too short to hold one.
bool xbin_non_blink(std::string_view bytes);
