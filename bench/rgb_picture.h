// A PNG file read as 8-bit RGB pixels, for the benchmarks that compare
// pictures.
#pragma once

#include <png.h>

#include <cstddef>
#include <cstdint>
#include <vector>

struct rgb_picture {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;

  uint32_t pixel(int x, int y) const {
    const uint8_t* p = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
    return static_cast<uint32_t>(p[0] << 16 | p[1] << 8 | p[2]);
  }
};

inline bool load_rgb_picture(const char* path, rgb_picture& out) {
  png_image p = {};
  p.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&p, path)) return false;
  p.format = PNG_FORMAT_RGB;
  out.width = static_cast<int>(p.width);
  out.height = static_cast<int>(p.height);
  out.rgb.resize(PNG_IMAGE_SIZE(p));
  const bool ok =
      png_image_finish_read(&p, nullptr, out.rgb.data(), 0, nullptr);
  png_image_free(&p);
  return ok;
}
