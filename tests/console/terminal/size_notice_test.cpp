// The notice of a terminal too small for the screen: the whole text where
// it fits, shorter forms that still name the sizes where it does not.
#include <gtest/gtest.h>

#include <string>

#include "console/terminal/private/terminal_frame.h"

namespace {

struct notice_case {
  int width;
  const char* program;
  int columns, rows, rows_needed;
  const char* notice;
};

void PrintTo(const notice_case& c, std::ostream* os) {
  *os << c.width << " columns for " << c.notice;
}

class SizeNotice : public testing::TestWithParam<notice_case> {};

TEST_P(SizeNotice, IsTheLongestFormThatFits) {
  const notice_case& c = GetParam();
  char out[max_size_notice];
  const std::size_t n =
      size_notice(out, c.width, c.program, c.columns, c.rows, c.rows_needed);
  EXPECT_EQ(std::string(out, n), c.notice);
  EXPECT_LE(n, static_cast<std::size_t>(std::max(c.width, 0)));
}

INSTANTIATE_TEST_SUITE_P(
    Widths, SizeNotice,
    testing::Values(
        notice_case{80, "qorview", 80, 24, 25,
                    "Terminal is 80x24; qorview needs 80x25. Enlarge the "
                    "window (or use --window)."},
        notice_case{77, "formgen", 80, 24, 50,
                    "Terminal is 80x24; formgen needs 80x50. Enlarge the "
                    "window (or use --window)."},
        notice_case{76, "qorview", 76, 24, 25,
                    "Terminal is 76x24; qorview needs 80x25. Enlarge the "
                    "window."},
        notice_case{58, "qorview", 58, 10, 25,
                    "Enlarge the window to 80x25 (is 58x10)"},
        // A long name gives way to the sizes in 40 columns.
        notice_case{40, "a-program-of-a-long-name", 40, 24, 25,
                    "Enlarge the window to 80x25 (is 40x24)"},
        notice_case{37, "qorview", 37, 24, 25, "Enlarge to 80x25 (is 37x24)"},
        notice_case{26, "qorview", 26, 24, 25, "Needs 80x25 (is 26x24)"},
        notice_case{21, "qorview", 21, 24, 25, "Needs 80x25"},
        notice_case{10, "qorview", 10, 24, 25, "80x25"},
        notice_case{3, "qorview", 3, 1, 25, "80x"},
        notice_case{0, "qorview", 0, 0, 25, ""},
        // Bytes of the name that could act on the terminal show as "?".
        notice_case{80, "q\x1b[2Jv\xc3\xa9", 79, 24, 25,
                    "Terminal is 79x24; q?[2Jv?? needs 80x25. Enlarge the "
                    "window (or use --window)."}));

}  // namespace
