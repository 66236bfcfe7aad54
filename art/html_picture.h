// A picture as one self-contained HTML page: a grid of the glyphs in their
// exact colours, styled inline, with no script and nothing from outside.
#pragma once

#include <cstdio>
#include <string_view>

class stored_picture;

// Writes picture to out, titled title (the file's name): blinking cells
// blink, or bit 7 is a bright background with ice. False when writing
// failed.
bool write_html(std::FILE* out, const stored_picture& picture,
                std::string_view title, bool ice);
