// BinaryText (.BIN): the text mode's memory as it stands, a character and
// its attribute byte for each cell, row after row.
#pragma once

#include <string>
#include <string_view>

#include "art/formats/format_hints.h"
#include "art/picture/picture.h"

// Rows of hints.width columns (160 without), the last as far as the file
// goes; bit 7 of an attribute as hints.ice says. The face is left to the
// caller.
std::string read_binary_text(std::string_view bytes, const format_hints& hints,
                             picture& p);
