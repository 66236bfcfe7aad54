#include "support/screen_expect.h"

#include <cstdio>
#include <sstream>

#include "console/cp437.h"
#include "console/utf8.h"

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

std::string glyph_row(screen_view screen, int column, int row, int length) {
  return cp437_to_utf8(screen.text_at(column, row, length));
}

testing::AssertionResult shows(screen_view screen, const screen_area& want) {
  std::ostringstream diff;
  bool same = true;
  for (std::size_t r = 0; r < want.glyphs.size(); ++r) {
    const int row = want.row + static_cast<int>(r);
    const std::u32string glyphs = utf8_to_u32(want.glyphs[r]);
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
