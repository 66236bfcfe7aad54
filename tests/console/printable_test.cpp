// Outside text made safe to show: printable UTF-8 kept, every control
// character (C0, DEL, C1 in UTF-8 form), every byte of what is no valid
// UTF-8, and the backslash escaped.
#include "console/printable.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct printable_case {
  std::string bytes;
  std::string shown;
};

TEST(PrintableName, EscapesWhatCouldActOrBeReadTwoWays) {
  const printable_case cases[] = {
      {"AF-CITY.QOR", "AF-CITY.QOR"},
      {"", ""},
      {"caf\xC3\xA9 \xE2\x96\x88 \xF0\x9F\x8E\xA8",
       "caf\xC3\xA9 \xE2\x96\x88 \xF0\x9F\x8E\xA8"},
      // The title a terminal would take: ESC ] 0 ; ... BEL.
      {"\x1b]0;owned\x07.ANS", "\\x1B]0;owned\\x07.ANS"},
      {"tab\there", "tab\\x09here"},
      {"line\nend\r", "line\\x0Aend\\x0D"},
      {std::string("nul\0", 4), "nul\\x00"},
      {"del\x7F", "del\\x7F"},
      // C1 controls written as UTF-8 (U+009B is CSI to some terminals).
      {"\xC2\x9B"
       "31m",
       "\\xC2\\x9B31m"},
      {"\xC2\x80\xC2\x9F\xC2\xA0", "\\xC2\\x80\\xC2\\x9F\xC2\xA0"},
      // What is no UTF-8: a lone byte, an overlong form, a surrogate, a
      // sequence cut short at the end.
      {"AF\xFF.QOR", "AF\\xFF.QOR"},
      {"\xC0\xAF", "\\xC0\\xAF"},
      {"\xED\xA0\x80", "\\xED\\xA0\\x80"},
      {"end\xE2\x96", "end\\xE2\\x96"},
      // A backslash is doubled, so that "\x41" as typed is not "A" escaped.
      {"\\x41", "\\\\x41"},
      {"C:\\PACK", "C:\\\\PACK"},
  };
  for (const printable_case& c : cases)
    EXPECT_EQ(printable_name(c.bytes), c.shown) << c.shown;
}

TEST(PrintableName, NothingShownIsBelowSpaceOrDel) {
  std::string every;
  for (int b = 0; b < 256; ++b) every += static_cast<char>(b);
  const std::string shown = printable_name(every);
  for (char ch : shown) {
    const auto b = static_cast<unsigned char>(ch);
    EXPECT_TRUE(b >= 0x20 && b != 0x7F) << int{b};
  }
}

}  // namespace
