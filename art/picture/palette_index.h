// 24-bit colours as indices into a picture's palette: each colour taken in
// the first time it is asked for, up to a most the cells can index.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "console/pictures/colours.h"

// The 16 text colours as the PC's standard colour registers show them.
std::vector<rgb8> standard_text_colours();

class palette_index {
 public:
  // What a colour gets once the palette holds `most` entries.
  enum class when_full {
    last,     // the last index, the same for every new colour
    nearest,  // the nearest colour there is
  };

  palette_index(std::vector<rgb8>& palette, std::size_t most, when_full full)
      : palette_(palette), most_(most), full_(full) {}

  uint16_t of(rgb8 c);
  // Every colour asked for so far forgotten, for a palette set afresh.
  void forget();

 private:
  std::vector<rgb8>& palette_;
  std::size_t most_;
  when_full full_;
  std::unordered_map<uint32_t, uint16_t> index_of_;
  // The colour asked for last past the most, and what it got.
  uint32_t last_key_ = 0xFFFFFFFF;
  uint16_t last_index_ = 0;
};
