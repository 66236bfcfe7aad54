#include "art/formats/binary_text.h"

#include "art/formats/text_mode.h"

std::string read_binary_text(std::string_view bytes, const format_hints& hints,
                             picture& p) {
  const int width = text_mode::columns(hints, 160);
  if (width == 0) return text_mode::bad_width;
  if (bytes.size() < 2) return "too short for one cell";
  canvas c(p, width, hints.max_rows);
  text_mode::draw_pairs(c, bytes, hints.ice);
  return "";
}
