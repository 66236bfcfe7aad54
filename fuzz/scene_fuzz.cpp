// The scene's reading on any bytes: fed in blocks of any size it draws the
// same canvas as fed whole, no row past its limit, every cell in the
// palette. Input: one byte of options (bit 0: iCE colours, bits 1-3: the
// width), one byte that sets where the blocks end, then the text.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "art/readings/scene_reading.h"
#include "fuzz_support.h"

using fuzz_support::check;

namespace {

constexpr int widths[8] = {80, 1, 2, 7, 40, 132, 160, 4096};
constexpr int max_rows = 200;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const int width = widths[(data[0] >> 1) & 7];
  const scene_options o = {.ice = (data[0] & 1) != 0};
  const std::size_t step = 1 + data[1] % 61;
  const std::string_view text(reinterpret_cast<const char*>(data + 2),
                              size - 2);

  packed_picture whole(width, max_rows);
  read_scene(text, o, whole);

  packed_picture blocks(width, max_rows);
  scene_reader reader(blocks, o);
  for (std::size_t at = 0; at < text.size(); at += step)
    if (!reader.feed(text.substr(at, step))) break;
  reader.finish();

  check(whole.rows() == blocks.rows());
  check(whole.rows() <= max_rows);
  check(whole.looks().cut == blocks.looks().cut);
  check(whole.looks().palette == blocks.looks().palette);
  check(whole.looks().palette.size() <= packed_picture::most_colours);
  for (int r = 0; r < whole.rows(); ++r) {
    const uint32_t* a = whole.packed_row(r);
    const uint32_t* b = blocks.packed_row(r);
    for (int x = 0; x < width; ++x) {
      check(a[x] == b[x]);
      const picture_cell c = unpack_cell(a[x]);
      check(c.glyph() < 256);
      check(c.fg < whole.looks().palette.size());
      check(c.bg < whole.looks().palette.size());
    }
  }
  return 0;
}
