// The description an art file carries in its first line, hidden from view:
// description_start, the text, description_end. The gallery shows it beside
// the file's name, cut to description_width characters.
#pragma once

#include <string_view>

#include "console/short_string.h"

// Black on black, so that the text stays invisible when the file is shown.
inline constexpr std::string_view description_start = "\x1b[0;30;40m";
// Back to the row's start: the interpreter draws it as text, and the art
// goes on from there.
inline constexpr std::string_view description_end = "\x1b[250D";
// What a first line with neither sequence gives.
inline constexpr std::string_view no_description = "<no description>";
inline constexpr int description_width = 20;

// The description of the file of that name in the current directory; empty
// when the file cannot be opened. A failed read is the fatal I/O stop.
short_string file_description(std::string_view name);
