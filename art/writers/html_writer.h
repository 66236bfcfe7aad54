// A picture as one self-contained HTML page: a grid of the glyphs in their
// exact colours, styled inline, with no script and nothing from outside.
#pragma once

#include <cstdio>
#include <string_view>

#include "art/picture/picture_source.h"

// Writes picture to out, titled title (the file's name); blinking cells
// blink. False when writing failed.
bool write_html(std::FILE* out, const picture_source& picture,
                std::string_view title);
