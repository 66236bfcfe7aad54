// The one UTF-8 decoder and encoder: every length and its limits, and each
// kind of sequence that is no character (overlong, surrogate, past
// U+10FFFF, cut short, a bad lead or continuation byte).
#include "console/utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct decode_case {
  std::string bytes;
  char32_t code;     // when it is a character
  std::size_t size;  // 0: none
  bool cut;
};

TEST(Utf8, DecodesTheShortestFormsAndNothingElse) {
  const decode_case cases[] = {
      // Each length at its limits; what follows the character is left.
      {std::string("\0", 1), 0, 1, false},
      {"A", U'A', 1, false},
      {"\x7F", 0x7F, 1, false},
      {"\xC2\x80", 0x80, 2, false},
      {"\xC3\xA9x", 0xE9, 2, false},
      {"\xDF\xBF", 0x7FF, 2, false},
      {"\xE0\xA0\x80", 0x800, 3, false},
      {"\xE2\x96\x88\xE2", 0x2588, 3, false},
      {"\xED\x9F\xBF", 0xD7FF, 3, false},
      {"\xEE\x80\x80", 0xE000, 3, false},
      {"\xEF\xBF\xBF", 0xFFFF, 3, false},
      {"\xF0\x90\x80\x80", 0x10000, 4, false},
      {"\xF4\x8F\xBF\xBF", 0x10FFFF, 4, false},
      // Overlong forms.
      {"\xC0\x80", 0, 0, false},
      {"\xC1\xBF", 0, 0, false},
      {"\xE0\x80\x80", 0, 0, false},
      {"\xE0\x9F\xBF", 0, 0, false},
      {"\xF0\x80\x80\x80", 0, 0, false},
      {"\xF0\x8F\xBF\xBF", 0, 0, false},
      // Surrogate halves.
      {"\xED\xA0\x80", 0, 0, false},
      {"\xED\xBF\xBF", 0, 0, false},
      // Past U+10FFFF.
      {"\xF4\x90\x80\x80", 0, 0, false},
      {"\xF5\x80\x80\x80", 0, 0, false},
      // Cut short: a start that more bytes may make whole.
      {"\xC3", 0, 0, true},
      {"\xE2\x96", 0, 0, true},
      {"\xF0\x9F\x98", 0, 0, true},
      {"\xE0", 0, 0, true},
      // A start no byte can make whole is no cut character.
      {"\xE0\x80", 0, 0, false},
      {"\xED\xA0", 0, 0, false},
      // Bytes that begin no character, and a missing continuation.
      {"\x80", 0, 0, false},
      {"\xBF", 0, 0, false},
      {"\xF8\x88\x80\x80\x80", 0, 0, false},
      {"\xFE", 0, 0, false},
      {"\xFF", 0, 0, false},
      {"\xC3\x41", 0, 0, false},
      {"\xE2\x28\xA1", 0, 0, false},
      {"\xF0\x9F\x98\x20", 0, 0, false},
      {"", 0, 0, false},
  };
  for (const decode_case& c : cases) {
    std::string hex;
    for (const unsigned char b : c.bytes) hex += std::to_string(b) + " ";
    SCOPED_TRACE(hex);
    const utf8_char got = utf8_decode(c.bytes);
    EXPECT_EQ(got.size, c.size);
    EXPECT_EQ(got.cut, c.cut);
    if (c.size == 0) continue;
    EXPECT_EQ(got.code, c.code);
    // The encoder gives back the same bytes.
    char out[utf8_max_bytes];
    ASSERT_EQ(utf8_encode(got.code, out), c.size);
    EXPECT_EQ(std::string(out, c.size), c.bytes.substr(0, c.size));
  }
}

TEST(Utf8, EveryCodePointGoesThereAndBack) {
  for (char32_t code = 0; code <= 0x10FFFF; ++code) {
    if (code >= 0xD800 && code <= 0xDFFF) continue;
    char out[utf8_max_bytes];
    const std::size_t n = utf8_encode(code, out);
    const utf8_char back = utf8_decode({out, n});
    ASSERT_EQ(back.size, n) << static_cast<unsigned>(code);
    ASSERT_EQ(back.code, code);
  }
}

TEST(Utf8, AWholeTextWithAReplacementForEachByteThatBeginsNothing) {
  EXPECT_EQ(utf8_to_u32("a\xE2\x96\x88\xC0\x80z\xE2\x96"),
            (std::u32string{U'a', U'\u2588', U'\uFFFD', U'\uFFFD', U'z',
                            U'\uFFFD', U'\uFFFD'}));
  EXPECT_EQ(utf8_to_u32(""), U"");
}

}  // namespace
