// Start-up as a user sees it: the intro with its fades, the key that ends
// it, and the state the viewer leaves on exit.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "console/screen.h"
#include "console/screen_helpers.h"
#include "intro_image.h"
#include "support/cells.h"
#include "support/scenario.h"
#include "support/temp_dir.h"
#include "viewer/gallery.h"
#include "viewer/menus.h"
#include "viewer/startup.h"
#include "viewer/viewer_state.h"

namespace {

// Registers 0..63 of the standard palette at a brightness level.
std::array<uint8_t, 192> standard_at(int level) {
  uint8_t p[256][3];
  load_standard_palette(p);
  std::array<uint8_t, 192> out;
  for (int i = 0; i < 192; ++i)
    out[i] = static_cast<uint8_t>(p[i / 3][i % 3] * level / 63);
  return out;
}

bool image_at_row(const screen_copy& s, int top) {
  return std::memcmp(s.cells.data() + (top - 1) * 160, intro_image,
                     intro_image_size) == 0;
}

TEST(Intro, ImageHoldsTheGroupAndThePack) {
  ASSERT_EQ(intro_image_size, 4046u);
  const screen_view image{intro_image};
  EXPECT_EQ(image.text_at(34, 12, 39),
            "Q U A L I T Y   O F   R E N D I T I O N");
  EXPECT_NE(image.char_at(72, 12), ' ');
  EXPECT_EQ(image.text_at(37, 14, 32), "the November 1993 pack: QOR-1193");
  for (int row : {11, 13, 15}) {
    EXPECT_EQ(image.char_at(79, row), 0xC4) << row;
    EXPECT_EQ(image.attr_at(79, row), 7) << row;
  }
  EXPECT_EQ(image.char_at(79, 5), 0xFA);
  EXPECT_EQ(image.attr_at(79, 5), 8);
  for (int row : {17, 18}) {
    const uint8_t c = intro_image[(row - 1) * 160];
    EXPECT_TRUE((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) << row;
  }
  for (int i = 4000; i < 4046; i += 2) {
    EXPECT_EQ(intro_image[i], ' ');
    EXPECT_EQ(intro_image[i + 1], 0x0F);
  }
}

TEST(Intro, FillsRows1To25At25Rows) {
  temp_dir dir;
  reset_console();
  scenario sc(typed_ahead{"x"});
  ASSERT_EQ(sc.run(start_viewer), test_host::keys_exhausted_status);
  ASSERT_EQ(sc.reads.size(), 2u);
  const key_read_record& intro = sc.reads[0];
  EXPECT_EQ(intro.rows, 25);
  EXPECT_TRUE(image_at_row(intro.screen, 1));
  EXPECT_EQ(intro.cursor_shape, 0x70);
  EXPECT_EQ(intro.palette, standard_at(63));
}

TEST(Intro, FillsRows13To37At50RowsAndTheRestStaysBlack) {
  temp_dir dir;
  reset_console();
  temp_dir::write("QORVIEW.CFG", "LINES=50\r\n");
  scenario sc(typed_ahead{"x"});
  sc.run(start_viewer);
  const key_read_record& intro = sc.reads.at(0);
  EXPECT_EQ(intro.rows, 50);
  EXPECT_TRUE(image_at_row(intro.screen, 13));
  EXPECT_TRUE(intro.screen.view().rows_blank(1, 12, 0x0F));
  EXPECT_TRUE(intro.screen.view().rows_blank(38, 50, 0x0F));
}

TEST(Intro, FadesInStepsOf30ThenOutInStepsOf20) {
  temp_dir dir;
  reset_console();
  scenario sc(typed_ahead{"x"});
  sc.run(start_viewer);
  const test_host& h = sc.host();
  ASSERT_EQ(h.delays.size(), 128u);
  for (int i = 0; i < 64; ++i) {
    EXPECT_EQ(h.delays[i], 30u) << i;
    EXPECT_EQ(h.palette_at_delay[i], standard_at(i)) << i;
    EXPECT_EQ(h.delays[64 + i], 20u) << i;
    EXPECT_EQ(h.palette_at_delay[64 + i], standard_at(63 - i)) << i;
  }
  EXPECT_EQ(h.now_ms, 64u * 30 + 64u * 20);
  // The fade out of 0 ms and the fade in of 0 ms take no time: the menu
  // screen comes at full brightness.
  EXPECT_EQ(sc.reads.at(1).palette, standard_at(63));
}

TEST(Intro, TheFadesScaleThePaletteFoundAtStart) {
  temp_dir dir;
  reset_console();
  write_palette_entry(7, 40, 20, 63);
  scenario sc(typed_ahead{"x"});
  sc.run(start_viewer);
  const auto& mid = sc.host().palette_at_delay.at(20);
  EXPECT_EQ(mid[7 * 3 + 0], 40 * 20 / 63);
  EXPECT_EQ(mid[7 * 3 + 1], 20 * 20 / 63);
  EXPECT_EQ(mid[7 * 3 + 2], 63 * 20 / 63);
  EXPECT_EQ(sc.reads.at(1).palette[7 * 3 + 0], 40);
}

TEST(Intro, AnExtendedKeyEndsItAndItsScanCodeIsIgnored) {
  temp_dir dir;
  reset_console();
  scenario plain(typed_ahead{"x"});
  plain.run(start_viewer);
  const screen_copy after_plain = plain.reads.at(1).screen;
  reset_console();
  scenario arrow(typed_ahead{keys::right});
  arrow.run(start_viewer);
  ASSERT_EQ(arrow.reads.size(), 3u);  // intro, the scan code, the next key
  EXPECT_EQ(arrow.reads[2].screen, after_plain);
  EXPECT_EQ(cur_menu, 1);
  EXPECT_EQ(menu_bar[1].state, selected);
  EXPECT_EQ(menu_bar[2].state, idle);
}

// Each start puts the viewer's record back itself: what an earlier run left
// (another artist, another menu) is gone.
TEST(Intro, EveryStartBeginsFromTheStartValues) {
  temp_dir dir;
  const std::string to_picker = "x" + keys::right + keys::enter;
  reset_console();
  reset_viewer();
  scenario first(typed_ahead{to_picker});
  first.run(start_viewer);
  reset_console();
  scenario moved(typed_ahead{to_picker + keys::down + keys::down + keys::esc +
                             keys::right});
  moved.run(start_viewer);
  ASSERT_EQ(selected_artist, 3);
  ASSERT_EQ(cur_menu, options_menu);
  reset_console();
  scenario again(typed_ahead{to_picker});
  again.run(start_viewer);
  EXPECT_EQ(again.reads.back().screen, first.reads.back().screen);
  EXPECT_EQ(selected_artist, 1);
  EXPECT_EQ(cur_menu, viewer_menu);
}

TEST(Intro, TheMenuScreenFollowsWithInformationSelected) {
  temp_dir dir;
  reset_console();
  scenario sc(typed_ahead{"x"});
  sc.run(start_viewer);
  EXPECT_EQ(text_at(4, 2, 11), "Information");
  EXPECT_EQ(attr_at(4, 2), 0x7F);
  EXPECT_EQ(attr_at(29, 2), 0x70);
  EXPECT_TRUE(rows_blank(5, 21, 0x0F));
  EXPECT_EQ(console.cursor_shape, 0x70);
}

struct exit_case {
  std::string config;
  int rows;
};

class ExitViewer : public ::testing::TestWithParam<exit_case> {};

TEST_P(ExitViewer, ClearsInBrightWhiteWithTheNormalCursorAndKeepsTheRows) {
  temp_dir dir;
  reset_console();
  temp_dir::write("QORVIEW.CFG", GetParam().config);
  scenario sc(typed_ahead{"x" + keys::esc + "y"});
  EXPECT_EQ(sc.run(start_viewer), 0);
  EXPECT_EQ(screen_rows(), GetParam().rows);
  EXPECT_TRUE(rows_blank(1, GetParam().rows, 0x0F));
  EXPECT_EQ(text_attr, 0x0F);
  EXPECT_EQ(console.cursor_shape, 0x67);
  EXPECT_EQ(sc.reads.back().palette, standard_at(63));
  EXPECT_EQ(exit_message(), "");
  EXPECT_EQ(temp_dir::read("QORVIEW.CFG"), GetParam().config);
}

INSTANTIATE_TEST_SUITE_P(Rows, ExitViewer,
                         ::testing::Values(exit_case{"LINES=25\r\n", 25},
                                           exit_case{"LINES=50\r\n", 50}));

}  // namespace
