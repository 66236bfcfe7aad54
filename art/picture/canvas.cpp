#include "art/picture/canvas.h"

#include <iterator>
#include <limits>

#include "console/screen.h"

namespace {

// The text colours as the standard registers show them.
struct standard_colours {
  rgb8 of[16];
  standard_colours() : of() {
    uint8_t registers[256][3];
    load_standard_palette(registers);
    for (int c = 0; c < 16; ++c)
      of[c] = register_rgb8(registers[text_colour_register[c]]);
  }
};
const standard_colours standard;

uint32_t key_of(rgb8 c) {
  return static_cast<uint32_t>(c.red << 16 | c.green << 8 | c.blue);
}

}  // namespace

canvas::canvas(picture& p, int width, int max_rows)
    : p_(p), max_rows_(max_rows) {
  p_ = picture{};
  p_.width = width;
  p_.palette.assign(std::begin(standard.of), std::end(standard.of));
}

void canvas::grow_to(int n) {
  if (n > max_rows_) {
    p_.cut = true;
    n = max_rows_;
  }
  if (n > rows())
    p_.cells.resize(static_cast<std::size_t>(n) * p_.width, blank);
}

picture_cell* canvas::at(int x, int y) {
  if (x < 0 || x >= p_.width || y < 0) return nullptr;
  if (y >= rows()) {
    grow_to(y + 1);
    if (y >= rows()) return nullptr;
  }
  return &p_.row(y)[x];
}

uint16_t canvas::colour(rgb8 c) {
  const auto found = index_of_.find(key_of(c));
  if (found != index_of_.end()) return found->second;
  constexpr std::size_t most = std::numeric_limits<uint16_t>::max() + 1u;
  if (p_.palette.size() == most) return static_cast<uint16_t>(most - 1);
  const auto index = static_cast<uint16_t>(p_.palette.size());
  p_.palette.push_back(c);
  index_of_.emplace(key_of(c), index);
  return index;
}
