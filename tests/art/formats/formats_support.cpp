#include "formats_support.h"

namespace formats_test {

std::string bytes(std::initializer_list<int> values) {
  std::string s;
  for (int v : values) s += static_cast<char>(v);
  return s;
}

std::string word(unsigned w) { return bytes({int(w & 0xFF), int(w >> 8)}); }

std::string big32(uint32_t n) {
  return bytes(
      {int(n >> 24), int(n >> 16 & 0xFF), int(n >> 8 & 0xFF), int(n & 0xFF)});
}

std::string repeat(const std::string& s, std::size_t n) {
  std::string out;
  for (std::size_t i = 0; i < n; ++i) out += s;
  return out;
}

std::string numbered_font(int glyphs, int height) {
  std::string font;
  for (int g = 0; g < glyphs; ++g)
    for (int y = 0; y < height; ++y)
      font += static_cast<char>((g * 37 + y * 11 + 5) & 0xFF);
  return font;
}

namespace {
uint8_t component(int r, int k) {
  return static_cast<uint8_t>((k == 0 ? r : k == 1 ? 63 - r : 4 * r) & 63);
}
}  // namespace

std::string registers(int count, bool high_bits) {
  std::string s;
  for (int r = 0; r < count; ++r)
    for (int k = 0; k < 3; ++k)
      s += static_cast<char>(component(r, k) | (high_bits ? 0xC0 : 0));
  return s;
}

rgb8 register_rgb(int r) {
  const auto eight = [&](int k) {
    const int v = component(r, k);
    return static_cast<uint8_t>(v << 2 | v >> 4);
  };
  return {eight(0), eight(1), eight(2)};
}

std::vector<std::string> glyph_rows(const picture& p) {
  std::vector<std::string> rows;
  for (int r = 0; r < p.rows(); ++r) {
    std::string row;
    for (int x = 0; x < p.width; ++x)
      row += static_cast<char>(p.row(r)[x].glyph() & 0xFF);
    rows.push_back(row);
  }
  return rows;
}

picture_cell cell_of(int glyph, int attribute, bool ice) {
  const bool blink = !ice && (attribute & 0x80);
  return {static_cast<uint16_t>(glyph | (blink ? picture_cell::blink_bit : 0)),
          static_cast<uint16_t>(attribute & 15),
          static_cast<uint16_t>(ice ? attribute >> 4 : (attribute >> 4) & 7)};
}

testing::AssertionResult has_shape(const picture& p, int width, int rows) {
  if (p.width != width || p.rows() != rows ||
      p.cells.size() != static_cast<std::size_t>(width) * rows)
    return testing::AssertionFailure()
           << "width " << p.width << ", rows " << p.rows() << ", cells "
           << p.cells.size() << "; wanted " << width << "x" << rows;
  return testing::AssertionSuccess();
}

}  // namespace formats_test

void PrintTo(const rgb8& c, std::ostream* os) {
  *os << "rgb(" << int{c.red} << "," << int{c.green} << "," << int{c.blue}
      << ")";
}

void PrintTo(const picture_cell& c, std::ostream* os) {
  *os << "{glyph " << c.glyph() << (c.blinks() ? " blink" : "") << ", fg "
      << c.fg << ", bg " << c.bg << "}";
}
