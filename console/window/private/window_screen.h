// The window itself: an SDL window whose surface shows the vga_picture
// scaled by a whole factor and centred on black (the window keeps its
// size whatever the picture's). Only the rows that changed are sent; a
// resize, a switch to full screen or a picture of another size sends
// everything again.
#pragma once

#include <cstdint>

#include "console/screen.h"
#include "console/window/private/vga_picture.h"
#include "console/window/private/window_scale.h"

struct SDL_Window;
struct SDL_Surface;

class window_screen {
 public:
  window_screen() = default;
  window_screen(const window_screen&) = delete;
  window_screen& operator=(const window_screen&) = delete;
  ~window_screen() { close(); }

  // Opens the window, scale times 720x400 (0: the largest whole factor
  // that fits the display). False when SDL cannot (SDL_GetError says why).
  bool open(const char* title, int scale);
  void close();

  // Shows the model as of this blink phase; returns whether anything was
  // sent to the window.
  bool show(const console_state& model, blink_phase phase);
  // The window's size changed: a new surface, everything sent again.
  void resized() { resized_ = true; }
  // The window was uncovered: what it shows is sent again.
  void exposed() { exposed_ = true; }
  void toggle_full_screen();

  const vga_picture& picture() const { return picture_; }
  // The window's surface as last sent: 32-bit pixels, pitch bytes a row.
  SDL_Surface* surface() const { return surface_; }
  placement where() const { return place_; }
  SDL_Window* window() const { return window_; }

 private:
  void send_rows(int top, int bottom);

  SDL_Window* window_ = nullptr;
  SDL_Surface* surface_ = nullptr;
  vga_picture picture_;
  int picture_width_ = vga_width, picture_height_ = vga_height;
  placement place_ = {0, 0, 1};
  bool resized_ = true;
  bool exposed_ = false;
  // One row of the picture scaled, and in a surface format of another
  // order.
  uint32_t scaled_row_[vga_width * largest_scale];
  uint32_t converted_row_[vga_width * largest_scale];
};
