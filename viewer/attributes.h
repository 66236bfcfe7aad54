// The attribute bytes the viewer's screens are drawn in, named for what
// they show (bits 0-3 foreground, 4-6 background, 7 blink).
#pragma once

#include <cstdint>

// Bright white on light grey: the raised face of a box, the highlighted
// line.
inline constexpr uint8_t attr_raised = 0x7F;
// Black on light grey: an ordinary line, a box's shadowed title.
inline constexpr uint8_t attr_line = 0x70;
// Dark grey on light grey: the shadowed edges of a box.
inline constexpr uint8_t attr_shadow = 0x78;
// Bright white on black: the cleared background.
inline constexpr uint8_t attr_cleared = 0x0F;
// Dark grey on black: the rule under the menu bar.
inline constexpr uint8_t attr_rule = 0x08;
// Light grey on black: the block in the screen's last cell.
inline constexpr uint8_t attr_corner = 0x07;
