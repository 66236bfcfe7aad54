#include "art/formats/pcboard.h"

#include <algorithm>
#include <cstdint>

#include "art/formats/text_mode.h"

namespace {

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Whether text starts with code, its letters in either case.
bool starts_with_code(std::string_view text, std::string_view code) {
  if (text.size() < code.size()) return false;
  return std::equal(code.begin(), code.end(), text.begin(), [](char c, char t) {
    return t == c || (c >= 'A' && c <= 'Z' && t == c - 'A' + 'a');
  });
}

struct cursor {
  int x = 0, y = 0;
  uint8_t attribute = 0x07;
};

// The length of the @-code at the start of text (which starts with '@')
// after doing what it says, or 0 when it is no code.
std::size_t do_code(std::string_view text, cursor& at, canvas& c, picture& p) {
  if (starts_with_code(text, "@X") && text.size() >= 4) {
    const int bg = hex_digit(text[2]), fg = hex_digit(text[3]);
    if (bg < 0 || fg < 0) return 0;
    at.attribute = static_cast<uint8_t>(bg << 4 | fg);
    return 4;
  }
  if (starts_with_code(text, "@CLS@")) {
    p.cells.clear();
    p.cut = false;
    at.x = at.y = 0;
    return 5;
  }
  if (starts_with_code(text, "@POS:")) {
    std::size_t end = 5;
    int column = 0;
    while (end < text.size() && end < 9 && text[end] >= '0' && text[end] <= '9')
      column = column * 10 + (text[end++] - '0');
    if (end == 5 || end == text.size() || text[end] != '@') return 0;
    at.x = std::max(at.x, std::min(column, c.width()) - 1);
    return end + 1;
  }
  return 0;
}

}  // namespace

std::string read_pcboard(std::string_view bytes, const format_hints& hints,
                         picture& p) {
  const int width = text_mode::columns(hints, 80);
  if (width == 0) return text_mode::bad_width;
  canvas c(p, width, hints.max_rows);
  cursor at;
  for (std::size_t i = 0; i < bytes.size() && bytes[i] != 26;) {
    const char b = bytes[i];
    if (b == '@') {
      if (const std::size_t length = do_code(bytes.substr(i), at, c, p)) {
        i += length;
        continue;
      }
    }
    ++i;
    if (b == '\r') {
      at.x = 0;
    } else if (b == '\n') {
      at.x = 0;
      ++at.y;
    } else if (b == '\t') {
      if (at.x < width) at.x = std::min((at.x / 8 + 1) * 8, width - 1);
    } else {
      if (at.x == width) {
        at.x = 0;
        ++at.y;
      }
      if (picture_cell* cell = c.at(at.x, at.y))
        *cell =
            text_mode::cell(static_cast<uint8_t>(b), at.attribute, hints.ice);
      ++at.x;
    }
  }
  return "";
}
