// The one kind of picture qorart's readers make and its writers take: rows
// of cells, the palette they index, and the face or the file's own font
// they are drawn in. Plain data; a writer never knows which format or which
// reading a picture came from.
#pragma once

#include <cstdint>
#include <vector>

#include "console/pictures/colours.h"
#include "console/pictures/glyph_faces.h"

// One character cell. Six bytes, so that a picture of 10,000 rows of 80
// columns stays under 5 MB.
struct picture_cell {
  static constexpr uint16_t glyph_mask = 0x01FF;  // glyphs 0 to 511
  static constexpr uint16_t blink_bit = 0x8000;

  uint16_t code = ' ';  // the glyph, and blink_bit when the cell blinks
  uint16_t fg = 7;      // indices into picture::palette
  uint16_t bg = 0;

  constexpr int glyph() const { return code & glyph_mask; }
  constexpr bool blinks() const { return (code & blink_bit) != 0; }
  friend constexpr bool operator==(const picture_cell&,
                                   const picture_cell&) = default;
};

// What the glyphs look like: one of the PC's faces, or the file's own font.
struct picture_font {
  glyph_face face = glyph_face::vga9;
  // The file's own font, when it has one: `count` glyphs (256 or 512) of
  // `height` rows (1 to 32), one byte a row, the leftmost pixel in bit 7.
  // Empty: the face above.
  std::vector<uint8_t> own;
  int count = 0;
  int height = 0;
  // Cells are 9 pixels wide (the VGA's ninth column, repeated for the line
  // drawing glyphs 0xC0 to 0xDF) or 8. For a face this is its own width.
  bool nine_wide = true;
};

struct picture {
  int width = 80;  // columns, 1 to 4096
  // rows() * width cells, row after row from the top.
  std::vector<picture_cell> cells;
  // At least 16 entries; cells index it. Entries 0 to 15 are the picture's
  // text colours (the standard ones unless the file brings its own).
  std::vector<rgb8> palette;
  picture_font font;
  // The art asks for the 4:3 stretch of a DOS display (SAUCE's aspect).
  bool dos_aspect = false;
  // Rows were left out past a reader's or writer's limit.
  bool cut = false;

  int rows() const {
    return width > 0 ? static_cast<int>(cells.size() / width) : 0;
  }
  const picture_cell* row(int r) const {
    return cells.data() + static_cast<std::size_t>(r) * width;
  }
  picture_cell* row(int r) {
    return cells.data() + static_cast<std::size_t>(r) * width;
  }
};
