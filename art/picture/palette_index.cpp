#include "art/picture/palette_index.h"

#include "console/screen.h"

namespace {

uint32_t key_of(rgb8 c) {
  return static_cast<uint32_t>(c.red << 16 | c.green << 8 | c.blue);
}

int distance(rgb8 a, rgb8 b) {
  const int r = a.red - b.red, g = a.green - b.green, bl = a.blue - b.blue;
  return r * r + g * g + bl * bl;
}

}  // namespace

std::vector<rgb8> standard_text_colours() {
  uint8_t registers[256][3];
  load_standard_palette(registers);
  std::vector<rgb8> colours(16);
  for (int c = 0; c < 16; ++c)
    colours[c] = register_rgb8(registers[text_colour_register[c]]);
  return colours;
}

uint16_t palette_index::of(rgb8 c) {
  const uint32_t key = key_of(c);
  const auto found = index_of_.find(key);
  if (found != index_of_.end()) return found->second;
  if (palette_.size() < most_) {
    const auto index = static_cast<uint16_t>(palette_.size());
    palette_.push_back(c);
    index_of_.emplace(key, index);
    return index;
  }
  // Colours past the most are not kept, so that no stream of colours makes
  // the table grow.
  if (key == last_key_) return last_index_;
  std::size_t best = most_ - 1;
  if (full_ == when_full::nearest)
    for (std::size_t i = 0; i < palette_.size(); ++i)
      if (distance(palette_[i], c) < distance(palette_[best], c)) best = i;
  last_key_ = key;
  last_index_ = static_cast<uint16_t>(best);
  return last_index_;
}

void palette_index::forget() {
  index_of_.clear();
  last_key_ = 0xFFFFFFFF;
}
