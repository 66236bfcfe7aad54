// Outside text (a file or folder name, an argument, a variable) as it may
// be shown on a terminal or in a window's title: nothing in it can act on
// the terminal, break a line or be read two ways.
#pragma once

#include <string>
#include <string_view>

// Valid UTF-8 as it stands; every byte of a control character (below 32,
// 127, U+0080 to U+009F) and every byte that is not part of valid UTF-8 as
// \xNN; a backslash as \\, so that an escape is never ambiguous.
std::string printable_name(std::string_view bytes);
