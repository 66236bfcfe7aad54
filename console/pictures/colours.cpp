#include "console/pictures/colours.h"

#include <cstdlib>
#include <cstring>

namespace {

// The 16 text colours as a PC shows them with its standard registers.
constexpr uint8_t standard_rgb[16][3] = {
    {0, 0, 0},     {0, 0, 170},    {0, 170, 0},    {0, 170, 170},
    {170, 0, 0},   {170, 0, 170},  {170, 85, 0},   {170, 170, 170},
    {85, 85, 85},  {85, 85, 255},  {85, 255, 85},  {85, 255, 255},
    {255, 85, 85}, {255, 85, 255}, {255, 255, 85}, {255, 255, 255},
};

int distance(int r1, int g1, int b1, int r2, int g2, int b2) {
  return (r1 - r2) * (r1 - r2) + (g1 - g2) * (g1 - g2) + (b1 - b2) * (b1 - b2);
}

constexpr int cube_level[6] = {0, 95, 135, 175, 215, 255};

int nearest_cube_step(int v) {
  int best = 0;
  for (int i = 1; i < 6; ++i)
    if (std::abs(cube_level[i] - v) < std::abs(cube_level[best] - v)) best = i;
  return best;
}

}  // namespace

colour_depth colour_depth_for(const char* colorterm, const char* term) {
  if (colorterm && (std::strcmp(colorterm, "truecolor") == 0 ||
                    std::strcmp(colorterm, "24bit") == 0))
    return colour_depth::truecolor;
  if (term && std::strstr(term, "256color")) return colour_depth::indexed256;
  return colour_depth::basic16;
}

int nearest_256(int red, int green, int blue) {
  const int r = nearest_cube_step(red), g = nearest_cube_step(green),
            b = nearest_cube_step(blue);
  const int cube = 16 + 36 * r + 6 * g + b;
  const int cube_d =
      distance(red, green, blue, cube_level[r], cube_level[g], cube_level[b]);
  int best_grey = 0, grey_d = -1;
  for (int k = 0; k < 24; ++k) {
    const int v = 8 + 10 * k;
    const int d = distance(red, green, blue, v, v, v);
    if (grey_d < 0 || d < grey_d) {
      grey_d = d;
      best_grey = k;
    }
  }
  return grey_d < cube_d ? 232 + best_grey : cube;
}

int nearest_16(int red, int green, int blue) {
  int best = 0, best_d = -1;
  for (int c = 0; c < 16; ++c) {
    const int d = distance(red, green, blue, standard_rgb[c][0],
                           standard_rgb[c][1], standard_rgb[c][2]);
    if (best_d < 0 || d < best_d) {
      best_d = d;
      best = c;
    }
  }
  return ansi_colour_number[best];
}

uint32_t resolve_colour(colour_depth depth, const uint8_t (&rgb6)[3]) {
  return resolve_colour(depth, register_rgb8(rgb6));
}

uint32_t resolve_colour(colour_depth depth, rgb8 c) {
  switch (depth) {
    case colour_depth::truecolor:
      return static_cast<uint32_t>(c.red << 16 | c.green << 8 | c.blue);
    case colour_depth::indexed256:
      return static_cast<uint32_t>(nearest_256(c.red, c.green, c.blue));
    case colour_depth::basic16:
      break;
  }
  return static_cast<uint32_t>(nearest_16(c.red, c.green, c.blue));
}
