// PCBoard (.PCB): text in code page 437 with the bulletin board's @-codes:
// @Xbf colours (background and foreground as hex digits), @CLS@, @POS:n@.
#pragma once

#include <string>
#include <string_view>

#include "art/formats/format_hints.h"
#include "art/picture/picture.h"

// hints.width columns (80 without) that grow downward. Background digits
// 8-F blink unless hints.ice. @CLS@ starts the picture afresh; @POS:n@
// advances to column n. CR goes to the row's start, LF down a row and to
// its start, TAB to the next multiple of 8; a character in the last column
// leaves the cursor there until the next. The text ends at a byte 26.
// Other @-codes are text. The face is left to the caller.
std::string read_pcboard(std::string_view bytes, const format_hints& hints,
                         picture& p);
