// Select Graphic Rendition sequences for cells as a terminal shows them:
// the terminal frame and qorart's text write their colours through here.
#pragma once

#include <cstdint>

#include "console/pictures/colours.h"

// How a cell looks on a terminal: its colours as resolve_colour gives them
// for the terminal's depth, and whether it blinks.
struct cell_looks {
  uint32_t fg, bg;
  bool blink;
  friend constexpr bool operator==(const cell_looks&,
                                   const cell_looks&) = default;
};

// The most put_sgr writes.
inline constexpr int sgr_max_bytes = 48;

// Writes at p the sequence that takes a terminal showing from to showing
// to, naming only what changes; with from null (not known) it resets first
// and names everything; nothing when the two look the same. Returns the
// end of what it wrote.
char* put_sgr(char* p, colour_depth depth, const cell_looks* from,
              const cell_looks& to);

// v in decimal digits at p; returns the end.
char* put_decimal(char* p, unsigned v);
