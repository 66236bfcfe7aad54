// What the format readers' targets share: hints from the fuzzer's first
// byte, the rest as the file, and what every picture a reader draws must
// hold. Input: a hints byte (bit 0: ice, bits 1-7: a width of 0 to 127
// columns), then the file.
#pragma once

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "art/formats/format_hints.h"
#include "art/picture/picture.h"
#include "fuzz_support.h"

namespace formats_fuzz {

using fuzz_support::check;

inline format_hints hints_of(uint8_t b) {
  // Few rows, so that a short file asking for a huge picture stays small.
  return {.width = b >> 1, .ice = (b & 1) != 0, .max_rows = 300};
}

// Cells index the palette and the font, rows are whole, the font is whole.
inline void check_picture(const picture& p, const format_hints& hints) {
  check(p.width >= 1 && p.width <= 4096);
  check(p.cells.size() == static_cast<std::size_t>(p.rows()) * p.width);
  check(p.rows() <= hints.max_rows);
  check(p.palette.size() >= 16 && p.palette.size() <= 65536);
  int glyphs = 256;
  if (!p.font.own.empty()) {
    check(p.font.count == 256 || p.font.count == 512);
    check(p.font.height >= 1 && p.font.height <= 32);
    check(p.font.own.size() ==
          static_cast<std::size_t>(p.font.count) * p.font.height);
    glyphs = p.font.count;
  }
  for (const picture_cell& c : p.cells) {
    check((c.code & ~(picture_cell::glyph_mask | picture_cell::blink_bit)) ==
          0);
    check(c.glyph() < glyphs);
    check(c.fg < p.palette.size() && c.bg < p.palette.size());
  }
}

// A reason is a few words in lower case.
inline void check_reason(const std::string& reason) {
  check(reason.size() < 60);
  check(std::islower(static_cast<unsigned char>(reason[0])) ||
        std::isdigit(static_cast<unsigned char>(reason[0])));
}

template <typename Reader>
int run(const uint8_t* data, std::size_t size, Reader read) {
  if (size == 0) return 0;
  const format_hints hints = hints_of(data[0]);
  const std::string_view file(reinterpret_cast<const char*>(data) + 1,
                              size - 1);
  picture p;
  const std::string reason = read(file, hints, p);
  if (reason.empty())
    check_picture(p, hints);
  else
    check_reason(reason);
  return 0;
}

}  // namespace formats_fuzz
