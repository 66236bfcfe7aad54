// Where the 720x400 picture (or a cell layer's, of another size) goes in a
// window or on a full screen: scaled by the largest whole factor that
// fits, centred, black around it.
#pragma once

#include "console/window/window_host.h"

inline constexpr int vga_width = 720;
inline constexpr int vga_height = 400;

// The largest whole factor at which a picture of picture_width x
// picture_height (the 720x400 one unless said) fits width x height; from 1
// to largest_scale.
constexpr int fitting_scale(int width, int height,
                            int picture_width = vga_width,
                            int picture_height = vga_height) {
  const int by_width = width / picture_width;
  const int by_height = height / picture_height;
  const int f = by_width < by_height ? by_width : by_height;
  return f < 1 ? 1 : f > largest_scale ? largest_scale : f;
}

struct placement {
  int x, y;   // top-left of the picture in the output
  int scale;  // whole factor
};

// The picture in an output of width x height pixels.
constexpr placement place_picture(int width, int height,
                                  int picture_width = vga_width,
                                  int picture_height = vga_height) {
  const int f = fitting_scale(width, height, picture_width, picture_height);
  return {(width - picture_width * f) / 2, (height - picture_height * f) / 2,
          f};
}
