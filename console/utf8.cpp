#include "console/utf8.h"

utf8_char utf8_decode(std::string_view s) {
  if (s.empty()) return {};
  const auto lead = static_cast<unsigned char>(s[0]);
  if (lead < 0x80) return {lead, 1};
  // The bytes a lead byte starts, its bits, and the range the second byte
  // must be in: narrower after E0, ED, F0 and F4, where the full range would
  // give overlong forms, surrogates or code points past U+10FFFF.
  std::size_t size;
  char32_t code;
  unsigned char low = 0x80, high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    size = 2;
    code = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    size = 3;
    code = lead & 0x0F;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    size = 4;
    code = lead & 0x07;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return {};
  }
  for (std::size_t i = 1; i < size; ++i) {
    if (i == s.size()) return {0, 0, true};
    const auto b = static_cast<unsigned char>(s[i]);
    if (b < (i == 1 ? low : 0x80) || b > (i == 1 ? high : 0xBF)) return {};
    code = code << 6 | (b & 0x3F);
  }
  return {code, size};
}

std::size_t utf8_encode(char32_t code, char* out) {
  if (code < 0x80) {
    out[0] = static_cast<char>(code);
    return 1;
  }
  std::size_t size = code < 0x800 ? 2 : code < 0x10000 ? 3 : 4;
  constexpr unsigned char lead[] = {0, 0, 0xC0, 0xE0, 0xF0};
  for (std::size_t i = size - 1; i > 0; --i, code >>= 6)
    out[i] = static_cast<char>(0x80 | (code & 0x3F));
  out[0] = static_cast<char>(lead[size] | code);
  return size;
}

std::u32string utf8_to_u32(std::string_view s) {
  std::u32string out;
  while (!s.empty()) {
    const utf8_char c = utf8_decode(s);
    out.push_back(c.size ? c.code : U'\uFFFD');
    s.remove_prefix(c.size ? c.size : 1);
  }
  return out;
}
