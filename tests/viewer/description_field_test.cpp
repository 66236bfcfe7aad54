// The description field of the file list, columns 59 to 78 of each row:
// whatever a description holds stays in it. A long one is cut, control bytes
// are drawn as glyphs, and a file that can no longer be read leaves the
// field blank.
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

const std::string hidden = "\x1b[0;30;40m";
const std::string back = "\x1b[250D";

// A 25-row menu screen as the gallery finds it: a pattern for the frame, a
// blank work area.
void menu_screen() {
  set_text_mode(25);
  fill_with_pattern();
  for (int row = 5; row <= 21; ++row)
    for (int column = 1; column <= 80; ++column) {
      cell_at(column, row)[0] = ' ';
      cell_at(column, row)[1] = 0x0F;
    }
  text_attr = 0x0F;
}

void art(const std::string& name, const std::string& description) {
  temp_dir::write(name, hidden + description + back + "\r\nart\r\n");
}

// The rows of a that differ from b, as glyphs.
testing::AssertionResult same_screen(const screen_copy& a,
                                     const screen_copy& b) {
  std::string diff;
  for (int row = 1; row <= 50; ++row)
    if (a.text_at(1, row, 80) != b.text_at(1, row, 80) || [&] {
          for (int c = 1; c <= 80; ++c)
            if (a.attr_at(c, row) != b.attr_at(c, row)) return true;
          return false;
        }())
      diff += "  row " + std::to_string(row) + "\n    got    \"" +
              glyph_row(a.view(), 1, row, 80) + "\"\n    wanted \"" +
              glyph_row(b.view(), 1, row, 80) + "\"\n";
  if (diff.empty()) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "the screens differ:\n" << diff;
}

struct DescriptionField : testing::Test {
  temp_dir dir;
  void SetUp() override {
    reset_console();
    reset_viewer();
    menu_screen();
  }
};

TEST_F(DescriptionField, ALongDescriptionIsCutToTheField) {
  art("AF-A.QOR", "A description far too long for the panel");
  art("AF-B.QOR", "Short");
  art("AF-C.QOR", "");
  uint8_t last_key = 0;
  scenario sc(handed_over{{keys::enter, keys::down, keys::esc, keys::esc}});
  ASSERT_EQ(sc.run([&] { open_gallery(last_key); }), 0);
  const std::vector<screen_copy> w = sc.waits();
  ASSERT_EQ(w.size(), 4u);
  // Three files at 25 rows: rows 11 to 13, the panel's right edge in
  // column 79 (a blank on row 11).
  for (const screen_copy& list : {w[1], w[2]}) {
    EXPECT_TRUE(shows(list, {44,
                             10,
                             {"                                   ░",
                              "AF-A.QOR       A description far to ",
                              "AF-B.QOR       Short               ░",
                              "AF-C.QOR                           ▒",
                              "                                   ▓"}}));
  }
  // Back at the picker: the slid panel took nothing with it.
  EXPECT_TRUE(same_screen(w[3], w[0]));
}

TEST_F(DescriptionField, ControlBytesAreDrawnAsGlyphs) {
  // Bell, backspace, line feed, tab and form feed: none of them acts.
  art("AF-A.QOR", "Ring\aBack\bDown\nT\tF\f!");
  art("AF-B.QOR", "Next");
  uint8_t last_key = 0;
  scenario sc(handed_over{{keys::enter, keys::down, keys::esc, keys::esc}});
  ASSERT_EQ(sc.run([&] { open_gallery(last_key); }), 0);
  const std::vector<screen_copy> w = sc.waits();
  ASSERT_EQ(w.size(), 4u);
  EXPECT_EQ(sc.host().beeps, 0);
  for (const screen_copy& list : {w[1], w[2]}) {
    EXPECT_TRUE(shows(list, {44,
                             12,
                             {"AF-A.QOR       Ring•Back◘Down◙T○F♀!",
                              "AF-B.QOR       Next                ▒"}}));
  }
  // Nothing moved off the field: the rest of the screen is the picker's
  // way back.
  EXPECT_TRUE(same_screen(w[3], w[0]));
}

TEST_F(DescriptionField, AFileThatCanNoLongerBeReadLeavesItBlank) {
  art("AF-A.QOR", "Alpha");
  art("AF-B.QOR", "Bravo");
  uint8_t last_key = 0;
  scenario sc(handed_over{{keys::enter, keys::down, keys::esc, keys::esc}});
  // While the list waits for its first key, the second file goes.
  sc.at_read = [&](std::size_t i) {
    if (i == 1) fs::remove("AF-B.QOR");
  };
  ASSERT_EQ(sc.run([&] { open_gallery(last_key); }), 0);
  const std::vector<screen_copy> w = sc.waits();
  ASSERT_EQ(w.size(), 4u);
  EXPECT_TRUE(shows(w[1], {44, 13, {"AF-B.QOR       Bravo"}}));
  EXPECT_TRUE(shows(w[2], {44,
                           12,
                           {"AF-A.QOR       Alpha               ",
                            "AF-B.QOR                           "},
                           {"llllllllFFFFFFFlllllFFFFFFFFFFFFFFF",
                            "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF"},
                           {{'l', 0x70}, {'F', 0x7F}}}));
}

}  // namespace
