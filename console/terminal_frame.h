// Turns the console model into the bytes that bring a terminal from the
// last frame it was sent to the model's current state: only changed cells,
// colours resolved through the colour registers, every character as its
// code page 437 glyph. Pure: no terminal, no allocation.
#pragma once

#include <cstddef>
#include <cstdint>

#include "console/screen.h"

enum class colour_depth { truecolor, indexed256, basic16 };

// What the terminal can show, from COLORTERM and TERM (either may be null).
colour_depth colour_depth_for(const char* colorterm, const char* term);

// The colour register each of the 16 text colours shows on a PC.
inline constexpr uint8_t text_colour_register[16] = {
    0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};

// Nearest of the 240 fixed colours of a 256-colour terminal (the colour cube
// and the grey ramp; the first 16 differ from terminal to terminal).
int nearest_256(int red, int green, int blue);
// Nearest of the 16 standard colours, as an ANSI colour number (0..15).
int nearest_16(int red, int green, int blue);

// A colour register's 6-bit components as the terminal shows them: 24-bit
// RGB, or the number of the nearest colour it has.
uint32_t resolve_colour(colour_depth depth, const uint8_t (&rgb6)[3]);

class frame_renderer {
 public:
  // Room a frame can take at most: every cell with a move, a full colour
  // change and a three-byte glyph, plus brackets, notice and cursor.
  static constexpr std::size_t max_frame_bytes =
      static_cast<std::size_t>(screen_columns) * max_screen_rows * 64 + 1024;

  explicit frame_renderer(colour_depth depth = colour_depth::truecolor)
      : depth_(depth) {}

  // The terminal's size in cells; the next frame redraws everything.
  void resize(int columns, int rows);
  // Forgets what the terminal shows: the next frame redraws everything.
  void invalidate() { full_ = true; }

  // Writes into out (max_frame_bytes) what the terminal needs to show
  // model; returns the count, 0 when the terminal already shows it.
  std::size_t render(const console_state& model, char* out);

 private:
  colour_depth depth_;
  int term_columns_ = screen_columns;
  int term_rows_ = 25;
  int model_rows_ = 0;  // row count of the last frame
  bool full_ = true;
  // What each cell on the terminal shows (glyph, blink, colours), or
  // unknown_cell.
  uint64_t shown_[max_screen_rows * screen_columns];
  static constexpr uint64_t unknown_cell = ~uint64_t{0};
  // Where the terminal cursor stands (0-based), -1 when not known.
  int cursor_x_ = -1, cursor_y_ = -1;
  // The terminal's current blink and colours, as a cell's looks.
  bool sgr_known_ = false;
  uint64_t sgr_ = 0;
  int cursor_visible_ = -1;  // 0 hidden, 1 shown, -1 not known
};
