#include "console/cp437.h"

#include <gtest/gtest.h>

namespace {

// Every glyph typed gives back its byte, except the glyphs of the control
// range: a typed character never acts as Enter, Esc or Ctrl and a letter.
TEST(TypedCp437, EveryGlyphButTheControlRangeGivesItsByte) {
  for (int b = 1; b < 256; ++b) {
    const std::optional<uint8_t> typed =
        typed_cp437(cp437_to_unicode(static_cast<uint8_t>(b)));
    if (b < 0x20) {
      EXPECT_FALSE(typed) << "byte " << b;
    } else {
      ASSERT_TRUE(typed) << "byte " << b;
      EXPECT_EQ(*typed, b);
    }
  }
}

TEST(TypedCp437, ControlCharactersAndUnknownGlyphsGiveNothing) {
  for (char32_t cp : {U'\0', U'\a', U'\b', U'\t', U'\n', U'\r', U'\x1b',
                      U'\x1f', U'\x7f', U'\u20ac', U'\U0001F600'})
    EXPECT_FALSE(typed_cp437(cp)) << static_cast<unsigned>(cp);
  EXPECT_EQ(typed_cp437(U' '), uint8_t{0x20});
}

}  // namespace
