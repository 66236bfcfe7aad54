#include "art/text_picture.h"

#include "console/cp437.h"
#include "console/pictures/sgr.h"

void text_writer::begin(const uint8_t (&palette)[256][3]) {
  if (!colours_) return;
  for (int c = 0; c < 16; ++c)
    colour_[c] = resolve_text_colour(*colours_, palette, c);
}

void text_writer::put_row(const uint8_t* cells) {
  char line[80 * (sgr_max_bytes + 3) + 8];
  char* p = line;
  cell_looks shown = {};
  for (int x = 0; x < 80; ++x) {
    const uint8_t c = cells[2 * x], attr = cells[2 * x + 1];
    if (colours_) {
      const cell_looks looks = {colour_[attr & 15],
                                colour_[background_of(attr, ice_)],
                                blinks(attr, ice_)};
      p = put_sgr(p, *colours_, x == 0 ? nullptr : &shown, looks);
      shown = looks;
    }
    p += cp437_utf8(c, p);
  }
  if (colours_)
    for (const char* reset = "\x1b[0m"; *reset; ++reset) *p++ = *reset;
  *p++ = '\n';
  std::fwrite(line, 1, static_cast<std::size_t>(p - line), out_);
}
