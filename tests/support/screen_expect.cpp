#include "support/screen_expect.h"

#include <cstdio>
#include <sstream>

#include "console/cp437.h"

namespace {

// The key of an attribute in the rows' notation; '?' when none stands for
// it.
char key_of(const std::map<char, uint8_t>& keys, uint8_t attr) {
  for (const auto& [key, value] : keys)
    if (value == attr && key != ' ') return key;
  return '?';
}

std::string hex(uint8_t v) {
  char b[8];
  std::snprintf(b, sizeof b, "0x%02X", v);
  return b;
}

}  // namespace

std::string glyphs_of(std::string_view bytes) {
  std::string s;
  for (const char c : bytes) {
    char utf8[3];
    const int n = cp437_utf8(static_cast<uint8_t>(c), utf8);
    s.append(utf8, static_cast<std::size_t>(n));
  }
  return s;
}

std::u32string decode_utf8(const std::string& s) {
  std::u32string out;
  for (std::size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    const int n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : 4;
    char32_t cp = n == 1   ? c
                  : n == 2 ? (c & 0x1F)
                  : n == 3 ? (c & 0x0F)
                           : (c & 0x07);
    for (int k = 1; k < n && i + k < s.size(); ++k)
      cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    out.push_back(cp);
    i += static_cast<std::size_t>(n);
  }
  return out;
}

std::string glyph_row(screen_view screen, int column, int row, int length) {
  return glyphs_of(screen.text_at(column, row, length));
}

testing::AssertionResult shows(screen_view screen, const screen_area& want) {
  std::ostringstream diff;
  bool same = true;
  for (std::size_t r = 0; r < want.glyphs.size(); ++r) {
    const int row = want.row + static_cast<int>(r);
    const std::u32string glyphs = decode_utf8(want.glyphs[r]);
    const int width = static_cast<int>(glyphs.size());
    bool glyphs_same = true;
    for (int i = 0; i < width; ++i)
      if (screen.char_at(want.column + i, row) != unicode_to_cp437(glyphs[i]))
        glyphs_same = false;
    if (!glyphs_same) {
      same = false;
      diff << "  row " << row << " glyphs from column " << want.column
           << "\n    wanted \"" << want.glyphs[r] << "\"\n    got    \""
           << glyph_row(screen, want.column, row, width) << "\"\n";
    }
    if (r >= want.attrs.size()) continue;
    const std::string& keys = want.attrs[r];
    std::string got;
    std::string unknown;
    bool attrs_same = true;
    for (std::size_t i = 0; i < keys.size(); ++i) {
      const int column = want.column + static_cast<int>(i);
      const uint8_t attr = screen.attr_at(column, row);
      const char k = key_of(want.keys, attr);
      got.push_back(keys[i] == ' ' ? ' ' : k);
      if (keys[i] == ' ') continue;
      const auto wanted = want.keys.find(keys[i]);
      if (wanted == want.keys.end() || wanted->second != attr) {
        attrs_same = false;
        if (k == '?')
          unknown += " " + hex(attr) + " at column " + std::to_string(column);
      }
    }
    if (!attrs_same) {
      same = false;
      diff << "  row " << row << " attributes from column " << want.column
           << "\n    wanted \"" << keys << "\"\n    got    \"" << got << "\"\n";
      if (!unknown.empty()) diff << "    ('?' is" << unknown << ")\n";
    }
  }
  if (same) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "the screen differs:\n" << diff.str();
}
