// An art file in the list that cannot be opened (a folder named like one, a
// link to nothing) is reported as missing, as a missing document is, and the
// list comes back as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "console/screen.h"
#include "support/scenario.h"
#include "support/screen_expect.h"
#include "support/temp_dir.h"
#include "viewer/gallery.h"
#include "viewer/viewer_state.h"

namespace {

namespace fs = std::filesystem;

// The menu screen as the gallery finds it: a pattern for the frame around
// a blank work area, rows 5 to rows-4.
void menu_screen(int rows) {
  set_text_mode(rows);
  fill_with_pattern();
  for (int row = 5; row <= rows - 4; ++row)
    for (int column = 1; column <= 80; ++column) {
      cell_at(column, row)[0] = ' ';
      cell_at(column, row)[1] = 0x0F;
    }
  text_attr = 0x0F;
}

bool same_rows(const screen_copy& a, const screen_copy& b, int from, int to) {
  for (int row = from; row <= to; ++row)
    for (int column = 1; column <= 80; ++column)
      if (a.char_at(column, row) != b.char_at(column, row) ||
          a.attr_at(column, row) != b.attr_at(column, row))
        return false;
  return true;
}

class UnopenableArt : public testing::TestWithParam<int> {};

TEST_P(UnopenableArt, IsReportedNotFoundAndTheListComesBack) {
  const int rows = GetParam();
  temp_dir dir;
  reset_console();
  reset_viewer();
  fs::create_directory("af-dir.qor");
  fs::create_symlink("nowhere", "AF-LINK.QOR");
  temp_dir::write("AF-OK.QOR", "Fine\r\n");
  menu_screen(rows);
  const screen_copy before = screen_copy::now();
  uint8_t last_key = 0;
  // Amber Fox; Enter on the link (listed first), a key; Up to the folder
  // (listed last), Enter, a key; out of the list and the picker.
  scenario sc(handed_over{{keys::enter, keys::enter, " ", keys::up, keys::enter,
                           "x", keys::esc, keys::esc}});
  ASSERT_EQ(sc.run([&] { open_gallery(last_key); }), 0);
  const std::vector<screen_copy> w = sc.waits();
  ASSERT_EQ(w.size(), 8u);
  // w[1] the list, w[2] the link reported, w[3] the list again; w[4] the
  // folder highlighted, w[5] it reported, w[6] the list again.
  EXPECT_EQ(file_count, 3);
  const int middle = rows / 2;
  EXPECT_TRUE(shows(w[2], {29, middle, {"AF-LINK.QOR not found"}}));
  EXPECT_TRUE(shows(w[5], {30,
                           middle,
                           {"AF-DIR.QOR not found"},
                           {"FFFFFFFFFFFFFFFFFFFF"},
                           {{'F', 0x0F}}}));
  // The rest of the work area blank, the frame around it untouched.
  for (const screen_copy& s : {w[2], w[5]}) {
    EXPECT_TRUE(s.view().rows_blank(5, middle - 1, 0x0F));
    EXPECT_TRUE(s.view().rows_blank(middle + 1, rows - 4, 0x0F));
    EXPECT_TRUE(same_rows(s, before, 1, 4));
    EXPECT_TRUE(same_rows(s, before, rows - 3, 50));
  }
  EXPECT_EQ(w[3], w[1]);
  EXPECT_EQ(w[6], w[4]);
  EXPECT_EQ(selected_file, 3);
  EXPECT_EQ(last_key, 27);
}

INSTANTIATE_TEST_SUITE_P(BothModes, UnopenableArt, testing::Values(25, 50));

}  // namespace
