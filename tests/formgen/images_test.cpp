// The five screen images: sizes and the cells whose text and place are
// fixed.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "closing_screen_25.h"
#include "closing_screen_50.h"
#include "form_screen_25.h"
#include "form_screen_50.h"
#include "question_screen.h"
#include "support/cells.h"

namespace {

struct image {
  const char* name;
  screen_view screen;
  std::size_t size;
  int rows;
  int first_blank_row;  // rows from here to the last are blank
};

const image images[] = {
    {"question_screen", question_screen, question_screen_size, 25, 12},
    {"form_screen_50", form_screen_50, form_screen_50_size, 50, 40},
    {"form_screen_25", form_screen_25, form_screen_25_size, 25, 18},
    {"closing_screen_50", closing_screen_50, closing_screen_50_size, 50, 47},
    {"closing_screen_25", closing_screen_25, closing_screen_25_size, 25, 23},
};

// Column where text begins on a row, 0 when it is not there.
int find_on_row(const image& im, int row, const std::string& s) {
  const std::string line = im.screen.text_at(1, row, 80);
  const auto at = line.find(s);
  return at == std::string::npos ? 0 : static_cast<int>(at) + 1;
}

const image& by_name(const char* name) {
  for (const image& im : images)
    if (std::strcmp(im.name, name) == 0) return im;
  throw std::invalid_argument(name);
}

void PrintTo(const image& c, std::ostream* os) { *os << c.name; }

class Images : public testing::TestWithParam<image> {};

TEST_P(Images, SizeIsItsRowsOf80Cells) {
  EXPECT_EQ(GetParam().size, static_cast<std::size_t>(GetParam().rows) * 160);
}

TEST_P(Images, BackgroundIsBlackAndNothingBlinks) {
  const image& im = GetParam();
  for (std::size_t i = 1; i < im.size; i += 2)
    ASSERT_EQ(im.screen.cells[i] & 0xF0, 0) << im.name << " cell " << i / 2;
}

TEST_P(Images, BlankRowsAreSpaces) {
  const image& im = GetParam();
  for (int row = im.first_blank_row; row <= im.rows; ++row)
    EXPECT_EQ(im.screen.text_at(1, row, 80), std::string(80, ' '))
        << im.name << " row " << row;
}

INSTANTIATE_TEST_SUITE_P(All, Images, testing::ValuesIn(images),
                         [](const auto& tp) {
                           return std::string(tp.param.name);
                         });

TEST(QuestionScreen, TitleQuestionAndAnswerCell) {
  const image& q = by_name("question_screen");
  EXPECT_EQ(q.screen.text_at(7, 2, 31), "QOR ANSi Request Form Generator");
  for (int x = 7; x < 38; ++x) EXPECT_EQ(q.screen.attr_at(x, 2), 0x0F) << x;
  EXPECT_NE(q.screen.char_at(39, 2), ' ');
  EXPECT_NE(q.screen.char_at(43, 2), ' ');
  EXPECT_EQ(q.screen.text_at(20, 6, 35), "Can you display 50 line ANSi? (Y/N)");
  for (int x = 20; x < 55; ++x) EXPECT_EQ(q.screen.attr_at(x, 6), 0x09) << x;
  // Frames: the title's, the question's, the answer cell's.
  EXPECT_EQ(q.screen.char_at(5, 1), 0xDA);
  EXPECT_EQ(q.screen.char_at(74, 3), 0xD9);
  EXPECT_EQ(q.screen.attr_at(5, 1), 0x08);
  EXPECT_EQ(q.screen.char_at(19, 5), 0xDA);
  EXPECT_EQ(q.screen.char_at(55, 7), 0xD9);
  EXPECT_EQ(q.screen.char_at(19, 6), 0xB3);
  EXPECT_EQ(q.screen.char_at(55, 6), 0xB3);
  EXPECT_EQ(q.screen.char_at(35, 9), 0xDA);
  EXPECT_EQ(q.screen.char_at(37, 11), 0xD9);
  EXPECT_EQ(q.screen.char_at(35, 10), 0xB3);
  EXPECT_EQ(q.screen.char_at(37, 10), 0xB3);
  EXPECT_EQ(q.screen.char_at(36, 10), ' ');
}

struct label {
  int column, block_row;
  const char* text;
};
const label labels[] = {
    {7, 2, "System Name:"},
    {7, 3, "BBS Software:"},
    {41, 3, "Registered? (Y/N):"},
    {7, 4, "SysOp:"},
    {41, 4, "Co-SysOp(s):"},
    {7, 5, "BBs #:"},
    {7, 6, "Supported Baud Rates:"},
    {7, 7, "Storage:"},
    {7, 8, "Message Networks Carried:"},
    {7, 10, "Affiliations:"},
    {7, 12, "Appeasments to LD Callers: (ie NO Ratio For LD Callers)"},
    {7, 14, "Additional Information:"},
};

struct form_image {
  const char* name;
  int top;  // screen row of the form block's first row
};

void PrintTo(const form_image& c, std::ostream* os) { *os << c.name; }

class FormFrame : public testing::TestWithParam<form_image> {};

TEST_P(FormFrame, LabelsInTheirPlacesAndColours) {
  const image& im = by_name(GetParam().name);
  for (const label& l : labels) {
    const int row = GetParam().top + l.block_row - 1;
    const std::size_t n = std::strlen(l.text);
    EXPECT_EQ(im.screen.text_at(l.column, row, static_cast<int>(n)), l.text);
    EXPECT_EQ(im.screen.attr_at(l.column, row), 0x0F) << l.text;
    EXPECT_EQ(im.screen.attr_at(l.column + 1, row), 0x03) << l.text;
    EXPECT_EQ(im.screen.attr_at(l.column + 2, row), 0x03) << l.text;
    EXPECT_EQ(im.screen.attr_at(l.column + static_cast<int>(n) - 1, row), 0x09)
        << l.text;
  }
}

TEST_P(FormFrame, FrameLines) {
  const image& im = by_name(GetParam().name);
  const int top = GetParam().top, bottom = top + 16;
  for (int x = 5; x <= 76; ++x) {
    EXPECT_NE(im.screen.char_at(x, top), ' ') << x;
    EXPECT_NE(im.screen.char_at(x, bottom), ' ') << x;
    EXPECT_EQ(im.screen.attr_at(x, top), 0x07) << x;
  }
  for (int row = top + 1; row < bottom; ++row) {
    EXPECT_EQ(im.screen.char_at(5, row), 0xB3) << row;
    EXPECT_EQ(im.screen.char_at(76, row), 0xB3) << row;
    EXPECT_EQ(im.screen.attr_at(5, row), 0x07) << row;
  }
}

TEST_P(FormFrame, DottedFields) {
  const image& im = by_name(GetParam().name);
  const int top = GetParam().top;
  auto dotted = [&](int from, int to, int block_row) {
    const int row = top + block_row - 1;
    for (int x = from; x <= to; ++x) {
      EXPECT_EQ(im.screen.char_at(x, row), 0xF9)
          << "row " << block_row << " col " << x;
      EXPECT_EQ(im.screen.attr_at(x, row), 0x08)
          << "row " << block_row << " col " << x;
    }
  };
  for (int r : {9, 11, 13, 15, 16}) dotted(7, 74, r);
  // The cell where each short answer begins is the first dot of its field.
  dotted(19, 74, 2);
  dotted(20, 39, 3);
  dotted(59, 74, 3);
  dotted(13, 39, 4);
  dotted(53, 74, 4);
  dotted(13, 74, 5);
  dotted(28, 74, 6);
  dotted(15, 74, 7);
}

INSTANTIATE_TEST_SUITE_P(Both, FormFrame,
                         testing::Values(form_image{"form_screen_25", 1},
                                         form_image{"form_screen_50", 23}),
                         [](const auto& tp) {
                           return std::string(tp.param.name);
                         });

TEST(FormScreens, TheFiftyRowFormShowsTheSameFrame22RowsLower) {
  EXPECT_EQ(std::memcmp(form_screen_50 + 22 * 160, form_screen_25, 17 * 160),
            0);
}

TEST(FormScreens, LogoNameAndTitle) {
  for (const char* name : {"form_screen_50", "closing_screen_50"}) {
    const image& im = by_name(name);
    int drawn = 0;
    for (int row = 1; row <= 16; ++row)
      for (int x = 1; x <= 80; ++x) {
        const uint8_t c = im.screen.char_at(x, row);
        if (c == ' ') continue;
        ++drawn;
        EXPECT_TRUE(x >= 11 && x <= 69) << name << " " << x << "," << row;
        EXPECT_TRUE(c == 0xDB || c == 0xDC || c == 0xDF || c == 0xDD ||
                    c == 0xDE || (c >= 0xB0 && c <= 0xB2))
            << name << " " << x << "," << row;
        const uint8_t a = im.screen.attr_at(x, row);
        EXPECT_TRUE(a == 0x01 || a == 0x03 || a == 0x0B || a == 0x0F) << name;
      }
    EXPECT_GT(drawn, 300) << name;
    // The group's full name fills columns 31-50 of row 17.
    EXPECT_EQ(im.screen.text_at(31, 17, 20), "Quality Of Rendition") << name;
    EXPECT_EQ(im.screen.attr_at(31, 17), 0x0F);
    EXPECT_EQ(im.screen.attr_at(50, 17), 0x09);
    EXPECT_EQ(im.screen.text_at(1, 17, 30), std::string(30, ' '));
    EXPECT_EQ(im.screen.text_at(51, 17, 30), std::string(30, ' '));
  }
  EXPECT_EQ(std::memcmp(form_screen_50, closing_screen_50, 17 * 160), 0);
  const image& f = by_name("form_screen_50");
  const int at = find_on_row(f, 20, "ANSi Request Form");
  EXPECT_GE(at, 26);
  EXPECT_LE(at + 16, 56);
  EXPECT_NE(f.screen.char_at(26, 20), ' ');
  EXPECT_NE(f.screen.char_at(56, 20), ' ');
  EXPECT_EQ(f.screen.text_at(1, 20, 25), std::string(25, ' '));
}

struct closing_layout {
  const char* name;
  int frame_row, hq, hq_first, sites, sites_first, member, member_row;
};

void PrintTo(const closing_layout& c, std::ostream* os) { *os << c.name; }

class ClosingScreen : public testing::TestWithParam<closing_layout> {};

TEST_P(ClosingScreen, InstructionAndSections) {
  const closing_layout& c = GetParam();
  const image& im = by_name(c.name);
  EXPECT_EQ(im.screen.text_at(3, c.frame_row + 1, 56),
            "Send this file to one of the following QOR Support Sites");
  EXPECT_EQ(im.screen.attr_at(3, c.frame_row + 1), 0x0F);
  EXPECT_EQ(im.screen.char_at(1, c.frame_row), 0xDA);
  EXPECT_EQ(im.screen.char_at(80, c.frame_row + 2), 0xD9);
  EXPECT_EQ(im.screen.attr_at(1, c.frame_row), 0x08);
  struct {
    int row;
    const char* heading;
  } const headings[] = {{c.hq, "Head Quarters"},
                        {c.sites, "Distribution Sites"},
                        {c.member, "Member Board"}};
  for (const auto& h : headings) {
    const int at = find_on_row(im, h.row, h.heading);
    ASSERT_GT(at, 0) << h.heading;
    // Centred, between ornaments.
    const int len = static_cast<int>(std::strlen(h.heading));
    EXPECT_LE(std::abs((at - 1) - (80 - (at - 1 + len))), 1) << h.heading;
    EXPECT_NE(im.screen.char_at(at - 2, h.row), ' ') << h.heading;
    EXPECT_NE(im.screen.char_at(at + len + 1, h.row), ' ') << h.heading;
  }
  auto entry_rows = [&](int first, int count) {
    for (int row = first; row < first + count; ++row) {
      const std::string line = im.screen.text_at(1, row, 80);
      EXPECT_NE(line.find('['), std::string::npos) << c.name << " " << row;
      // Brackets white, the rest dark grey.
      bool inside = false;
      for (int x = 1; x <= 80; ++x) {
        const uint8_t g = im.screen.char_at(x, row);
        if (g == '[') inside = true;
        if (g != ' ') {
          EXPECT_EQ(im.screen.attr_at(x, row), inside ? 0x0F : 0x08)
              << c.name << " " << x << "," << row;
        }
        if (g == ']') inside = false;
      }
    }
  };
  entry_rows(c.hq_first, 4);
  entry_rows(c.sites_first, 10);
  entry_rows(c.member_row, 1);
  for (int row = c.hq_first; row < c.hq_first + 4; ++row) {
    const std::string line = im.screen.text_at(1, row, 80);
    EXPECT_NE(line.find("] - "), std::string::npos) << row;
    EXPECT_NE(line.find("555-"), std::string::npos) << row;
  }
}

INSTANTIATE_TEST_SUITE_P(Both, ClosingScreen,
                         testing::Values(closing_layout{"closing_screen_50", 20,
                                                        24, 26, 31, 33, 44, 46},
                                         closing_layout{"closing_screen_25", 1,
                                                        5, 6, 10, 11, 21, 22}),
                         [](const auto& tp) {
                           return std::string(tp.param.name);
                         });

}  // namespace
