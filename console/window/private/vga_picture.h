// The console model as a VGA shows it: 720x400 pixels in the PC's faces
// (9x16 cells at 25 rows, the 8x8 face widened to 9x8 at 50 rows), colours
// through the colour registers, blinking cells and the cursor at the
// blink's phase; or, while the program shows a cell layer, 80 cells of the
// layer's font a row (640 or 720 pixels) by the screen's rows. Kept as
// 0xRRGGBB pixels; only cells whose look changed are painted again.
#pragma once

#include <cstdint>

#include "console/cell_layer.h"
#include "console/screen.h"
#include "console/window/private/vga_blink.h"
#include "console/window/private/window_scale.h"

// Rows of pixels painted by the last update: [top, bottom).
struct dirty_rows {
  int top, bottom;
  bool empty() const { return top >= bottom; }
};

// The tallest picture: 50 rows of the layer's tallest glyphs.
inline constexpr int picture_max_height =
    max_screen_rows * layer_font_max_height;

class vga_picture {
 public:
  vga_picture() { invalidate(); }

  // Paints what changed since the last update.
  dirty_rows update(const console_state& model, blink_phase phase);
  // The next update paints every cell.
  void invalidate() { everything_ = true; }

  // Row y of the picture starts at pixels() + y * stride.
  const uint32_t* pixels() const { return pixels_; }
  static constexpr int stride = vga_width;
  // The picture's size as of the last update: 720x400 for the cells.
  int width() const { return width_; }
  int height() const { return height_; }
  // VGA frames between the blink changes that would show (0: nothing on
  // screen blinks), as of the last update.
  int64_t blink_period() const { return blink_period_; }

 private:
  struct cell_look {
    uint32_t fg, bg;  // fg is bg while blinking text is hidden
    uint32_t cursor;  // the attribute's foreground, blink or not
    uint16_t glyph;
    int8_t cursor_top, cursor_bottom;  // pixel rows; top > bottom: none
    friend bool operator==(const cell_look&, const cell_look&) = default;
  };

  uint32_t pixels_[stride * picture_max_height];
  cell_look shown_[screen_columns * max_screen_rows];
  int rows_ = 0;
  // What the picture is drawn from: the layer (null for the cells) and
  // the version of its font.
  const cell_layer* layer_ = nullptr;
  unsigned font_version_ = 0;
  int width_ = vga_width, height_ = vga_height;
  bool everything_ = true;
  int64_t blink_period_ = 0;
};
