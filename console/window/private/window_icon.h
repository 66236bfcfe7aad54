// The window's icon: the desktop's SVG icon (dist/qorview.svg) as the build
// rasterised it, 0xAARRGGBB a pixel, row after row.
#pragma once

#include <cstdint>

inline constexpr int window_icon_width = 48;
inline constexpr int window_icon_height = 48;
extern const uint32_t
    window_icon_pixels[window_icon_width * window_icon_height];
