// Palette fades, rectangle fills and upper-casing.
#include "console/screen_helpers.h"

#include <gtest/gtest.h>

#include "console/host.h"
#include "console/screen.h"
#include "console/test_host/test_host.h"
#include "support/cells.h"

namespace {

class Helpers : public ::testing::Test {
 protected:
  void SetUp() override { reset_console(); }
};

TEST_F(Helpers, SavedPaletteIsBlackUntilSaved) {
  set_brightness(63);
  for (int i = 0; i < 64; ++i) {
    const palette_entry e = read_palette_entry(i);
    EXPECT_EQ(e.red + e.green + e.blue, 0) << i;
  }
  // Registers above 63 are never touched.
  EXPECT_EQ(read_palette_entry(64 + 7).red, 42);
}

TEST_F(Helpers, BrightnessScalesWithTruncation) {
  write_palette_entry(1, 63, 1, 40);
  save_palette();
  struct {
    uint8_t level;
    uint8_t r, g, b;
  } cases[] = {{32, 32, 0, 20},
               {62, 62, 0, 39},
               {20, 20, 0, 12},
               {63, 63, 1, 40},
               {0, 0, 0, 0}};
  for (const auto& c : cases) {
    set_brightness(c.level);
    const palette_entry e = read_palette_entry(1);
    EXPECT_EQ(e.red, c.r) << int(c.level);
    EXPECT_EQ(e.green, c.g) << int(c.level);
    EXPECT_EQ(e.blue, c.b) << int(c.level);
  }
  set_brightness(63);
  for (int i = 0; i < 64; ++i) {
    const palette_entry e = read_palette_entry(i);
    EXPECT_EQ(e.red, saved_palette[i][0]);
    EXPECT_EQ(e.green, saved_palette[i][1]);
    EXPECT_EQ(e.blue, saved_palette[i][2]);
  }
}

TEST_F(Helpers, FadesStepThroughSixtyFourLevelsOnTheClock) {
  save_palette();
  test_host h;
  ASSERT_EQ(run_program(h, [] { fade_in(30); }), 0);
  ASSERT_EQ(h.delays.size(), 64u);
  EXPECT_EQ(h.now_ms, 64u * 30u);
  // White (register 63) seen at each step: level 0 first, full at the end.
  for (int level = 0; level < 64; ++level)
    EXPECT_EQ(h.palette_at_delay[level][63 * 3], 63 * level / 63);

  test_host h2;
  ASSERT_EQ(run_program(h2, [] { fade_out(20); }), 0);
  ASSERT_EQ(h2.delays.size(), 64u);
  EXPECT_EQ(h2.delays.front(), 20u);
  EXPECT_EQ(h2.palette_at_delay.front()[7 * 3], 42);
  EXPECT_EQ(h2.palette_at_delay.back()[7 * 3], 0);

  // A step of 0 never waits.
  test_host h3;
  ASSERT_EQ(run_program(h3, [] { fade_out(0); }), 0);
  EXPECT_TRUE(h3.delays.empty());
  EXPECT_EQ(read_palette_entry(63).red, 0);
}

TEST_F(Helpers, FillRectCornersInAnyOrder) {
  const int corners[][4] = {
      {3, 2, 10, 5}, {10, 5, 3, 2}, {10, 2, 3, 5}, {3, 5, 10, 2}};
  for (const auto& c : corners) {
    reset_console();
    text_attr = 0x2A;
    fill_rect(c[0], c[1], c[2], c[3], '#');
    for (int y = 1; y <= 7; ++y)
      for (int x = 1; x <= 12; ++x) {
        const bool inside = x >= 3 && x <= 10 && y >= 2 && y <= 5;
        EXPECT_EQ(char_at(x, y), inside ? '#' : ' ')
            << c[0] << "," << c[1] << "," << c[2] << "," << c[3] << " at " << x
            << "," << y;
      }
    EXPECT_EQ(attr_at(3, 2), 0x2A);
  }
}

TEST_F(Helpers, FillRectTakingInTheBottomRightCellScrolls) {
  move_cursor(1, 1);
  write_char('K');
  fill_rect(79, 24, 80, 25, '#');
  // The last cell scrolled the screen: row 1's K is gone, the fill moved up.
  EXPECT_EQ(char_at(1, 1), ' ');
  EXPECT_EQ(char_at(80, 23), '#');
  EXPECT_EQ(char_at(80, 24), '#');
  EXPECT_EQ(char_at(80, 25), ' ');
}

TEST_F(Helpers, WriteAtOutsideTheWindowWritesAtTheCursor) {
  move_cursor(5, 5);
  write_at(81, 1, "hi");
  EXPECT_EQ(char_at(5, 5), 'h');
  write_at(2, 3, "yo");
  EXPECT_EQ(char_at(2, 3), 'y');
}

TEST_F(Helpers, UpperCasing) {
  EXPECT_EQ(upper_text("abz{`AZ\xA4\x81"), short_string("ABZ{`AZ\xA4\x81"));
  EXPECT_TRUE(upper_text("").empty());
  EXPECT_EQ(upper_char('a'), 'A');
  EXPECT_EQ(upper_char('z'), 'Z');
  EXPECT_EQ(upper_char(0xA4), 0xA5);
  EXPECT_EQ(upper_char('{'), '{');
  for (int c = 0x80; c < 256; ++c) {
    if (c == 0xA4) continue;
    EXPECT_EQ(upper_char(static_cast<uint8_t>(c)), c);
  }
  EXPECT_EQ(upper_text(std::string(300, 'q')).size(), 255u);
  EXPECT_TRUE(upper_text("lines=") == "LINES=");
}

}  // namespace
