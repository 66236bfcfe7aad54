// The interpreter's one state record, for tests and tools that look at it.
// Programs drive the interpreter through ansi.h only.
#pragma once

#include <cstdint>

#include "console/short_string.h"

// A sequence's parameters as its command reads them: a number for each
// field between ";" characters, up to the last field with a digit.
struct ansi_params {
  // 0-99 (an empty field is 0), or too_long for three or more digits.
  static constexpr uint8_t too_long = 0xFF;
  uint8_t value[49];
  uint8_t count;  // fields up to the last with a digit
  uint8_t next;   // the next one a command reads
  // The sequence had no parameter characters at all.
  bool none;
  // The byte that ended it (drawn after a rejected parameter).
  uint8_t final_char;
};

struct ansi_state_record {
  // Empty, ESC alone, or ESC "[" and up to 48 digits and ";" characters.
  short_string pending_seq;
  // Stored by ESC[s; -1 means nothing is stored.
  int16_t saved_row;
  int16_t saved_col;
  // Colour 0-7, plus 8 once bold was applied, plus 16 once blink was; a
  // reverse exchange swaps them.
  int16_t fg;
  int16_t bg;
  // Modifiers still to be applied to fg and bg before the next character.
  bool attr_dirty;
  bool bold;
  bool blink;
  bool reverse;

  // Worked out from the fields above, and kept here so that ansi_init
  // resets everything at once:
  // the attribute fg and bg give, so a plain character costs no
  // recomputation;
  uint8_t current_attr;
  // while a command runs, its parameters.
  ansi_params params;
};

extern ansi_state_record ansi_state;

// The attribute set_foreground(fg) and set_background(bg) leave behind,
// whatever text_attr held before: fg and bg cover all eight bits.
constexpr uint8_t ansi_colour_attr(int fg, int bg) {
  const int f = fg & 0xFF;
  const int fore = (f & 0xF0) ? (f & 0x0F) | 0x80 : f;
  return static_cast<uint8_t>(fore | ((bg & 7) << 4));
}
