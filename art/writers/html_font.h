// A web page's own font: the glyphs a page of a picture shows, as a small
// TrueType font built from their pixels, so that the page draws the art
// exactly on a machine without the PC's fonts. Each pixel pattern is one
// outline of squares on a grid of whole font units; every glyph is a cell
// wide, and the em is a cell high.
#pragma once

#include <array>
#include <bitset>
#include <string>

#include "art/picture/picture.h"

struct web_font {
  // The font file, for an @font-face.
  std::string truetype;
  // The character the page writes for each glyph of the picture: code page
  // 437's glyph for 0 to 255, or U+E000 + the glyph in the Private Use Area
  // for 256 to 511 and for a glyph whose character another glyph has (0 and
  // 32 both show U+0020). 0 for glyphs the font leaves out.
  std::array<char32_t, 512> code_point{};
  // Where the glyphs come from and under which licence, for the page to
  // say.
  std::string licence;
};

// The font of the glyphs marked in used, drawn as font draws them.
web_font build_web_font(const picture_font& font, const std::bitset<512>& used);
