// How the screen's colours look outside the PC: the colour register each
// text colour shows, a register's 6-bit components as 8-bit RGB, and the
// nearest colour of a terminal that has only 256 or 16. The terminal frame,
// the window and qorart all resolve colours here.
#pragma once

#include <cstdint>

enum class colour_depth { truecolor, indexed256, basic16 };

// What a terminal can show, from COLORTERM and TERM (either may be null).
colour_depth colour_depth_for(const char* colorterm, const char* term);

// The colour register each of the 16 text colours shows on a PC.
inline constexpr uint8_t text_colour_register[16] = {
    0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};

// A PC colour number (0-15) as an ANSI one (SGR 30-37 and 90-97 less 30
// or 90, plus 8 for the bright ones), and back: red and blue swap places,
// so the one table maps both ways.
inline constexpr uint8_t ansi_colour_number[16] = {
    0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};

struct rgb8 {
  uint8_t red, green, blue;
  friend constexpr bool operator==(const rgb8&, const rgb8&) = default;
};

// A 6-bit component as 8 bits: its top two bits repeated below the six,
// so that 63 is 255, 42 is 170 and 21 is 85, and every other level is the
// one the art tools give it.
constexpr uint8_t component_rgb8(uint8_t v6) {
  const int v = v6 & 63;
  return static_cast<uint8_t>(v << 2 | v >> 4);
}

// A register's 6-bit components as 8-bit RGB.
constexpr rgb8 register_rgb8(const uint8_t (&rgb6)[3]) {
  return {component_rgb8(rgb6[0]), component_rgb8(rgb6[1]),
          component_rgb8(rgb6[2])};
}

// Nearest of the 240 fixed colours of a 256-colour terminal (the colour cube
// and the grey ramp; the first 16 differ from terminal to terminal).
int nearest_256(int red, int green, int blue);
// Nearest of the 16 standard colours, as an ANSI colour number (0..15).
int nearest_16(int red, int green, int blue);

// A colour as a terminal of that depth shows it: 24-bit RGB (0xRRGGBB,
// which is also the window's pixel), or the number of the nearest colour
// it has.
uint32_t resolve_colour(colour_depth depth, rgb8 c);
// The same for a colour register.
uint32_t resolve_colour(colour_depth depth, const uint8_t (&rgb6)[3]);

// Text colour c (0-15) with this palette: as resolve_colour gives it, and
// 8 bits a component.
inline uint32_t resolve_text_colour(colour_depth depth,
                                    const uint8_t (&palette)[256][3], int c) {
  return resolve_colour(depth, palette[text_colour_register[c]]);
}
inline rgb8 text_colour_rgb8(const uint8_t (&palette)[256][3], int c) {
  return register_rgb8(palette[text_colour_register[c]]);
}
