// What an art file with ESC[0J leaves behind on a 50-row screen: the erase
// leaves the interpreter's window at rows 1-25, and neither the file list
// nor the menu screen nor the exit question may inherit it.
#include <gtest/gtest.h>

#include <string>

#include "console/screen.h"
#include "support/scenario.h"
#include "support/screen_expect.h"
#include "support/temp_dir.h"
#include "viewer/command_loop.h"
#include "viewer/menus.h"
#include "viewer/startup.h"
#include "viewer/viewer_state.h"

namespace {

// The same screen, or the rows where they differ.
testing::AssertionResult same_screen(const screen_copy& got,
                                     const screen_copy& want) {
  std::string diff;
  for (int row = 1; row <= 50; ++row)
    for (int column = 1; column <= 80; ++column)
      if (got.char_at(column, row) != want.char_at(column, row) ||
          got.attr_at(column, row) != want.attr_at(column, row)) {
        diff += "  row " + std::to_string(row) + "\n    wanted \"" +
                glyph_row(want.view(), 1, row, 80) + "\"\n    got    \"" +
                glyph_row(got.view(), 1, row, 80) + "\"\n";
        break;
      }
  if (diff.empty()) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "the screens differ:\n" << diff;
}

const std::map<char, uint8_t> word_keys = {{'l', 0x70}, {'F', 0x7F}};

// The Exit box's line with the chosen word bright, from column 28.
screen_area exit_line(int row, bool yes) {
  return {28,
          row,
          {"Are you sure? (yes/no)"},
          {yes ? "lllllllllllllllFFFllll" : "lllllllllllllllllllFFl"},
          word_keys};
}

TEST(AfterErase, TheExitQuestionAnswersOnTheLineOfItsBox) {
  temp_dir dir;
  reset_console();
  reset_viewer();
  set_text_mode(50);
  // As an art file with ESC[0J leaves it: the window is rows 1 to 25.
  set_window(1, 1, 80, 25);
  screen_copy box{};
  scenario sc(handed_over{{keys::right, keys::left, keys::esc}});
  ASSERT_EQ(sc.run([&] {
    init_menu_bar();
    draw_frame();
    cur_menu = exit_menu;
    menu_bar[exit_menu].state = open;
    draw_pulldown_box();
    box = screen_copy::now();
    confirm_exit();
  }),
            0);
  const std::vector<screen_copy> waits = sc.waits();
  ASSERT_EQ(waits.size(), 3u);
  // The box is laid out in the window: its line on row 13.
  EXPECT_TRUE(shows(box, {28, 13, {"Are you sure? (yes/no)"}}));
  EXPECT_TRUE(shows(waits[0], exit_line(13, false)));
  EXPECT_TRUE(shows(waits[1], exit_line(13, true)));
  EXPECT_TRUE(shows(waits[2], exit_line(13, false)));
  // Only the two words changed: nothing was written anywhere else.
  for (const screen_copy& w : waits)
    for (int row = 1; row <= 50; ++row)
      if (row != 13) {
        EXPECT_EQ(w.text_at(1, row, 80), box.text_at(1, row, 80)) << row;
      }
  EXPECT_EQ(waits[0].text_at(1, 13, 80), box.text_at(1, 13, 80));
}

// The whole road: a 50-row start, an art file ending in ESC[0J shown from
// the gallery, back to the menus and the exit question.
TEST(AfterErase, TheGalleryAndTheMenusKeepTheirFiftyRowPlaces) {
  temp_dir dir;
  reset_console();
  temp_dir::write("QORVIEW.CFG", "LINES=50\r\n");
  temp_dir::write("AF-ERASE.QOR", "ONE\r\nTWO\r\nTHREE\r\nFOUR\x1b[0J");
  scenario sc(
      handed_over{{" ", keys::right, keys::enter, keys::enter, keys::enter, " ",
                   keys::esc, keys::esc, keys::esc, keys::right, "y"}});
  ASSERT_EQ(sc.run(start_viewer), 0);
  const std::vector<screen_copy> w = sc.waits();
  ASSERT_EQ(w.size(), 11u);
  // w[4] the file list, w[5] the file shown, w[6] the list again.
  EXPECT_TRUE(shows(w[4], {44, 25, {"AF-ERASE.QOR"}}));
  EXPECT_TRUE(shows(w[5], {1, 3, {"THREE"}}));
  EXPECT_TRUE(same_screen(w[6], w[4]));
  // w[2] the menu screen before the gallery, w[8] after it: the same.
  EXPECT_TRUE(same_screen(w[8], w[2]));
  EXPECT_TRUE(w[8].view().rows_blank(5, 46, 0x0F));
  // The Exit box in its 50-row place, the words on its line.
  EXPECT_TRUE(shows(w[9], exit_line(26, false)));
  EXPECT_TRUE(shows(w[10], exit_line(26, true)));
}

}  // namespace
