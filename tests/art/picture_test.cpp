// What qorart draws: the gallery's screen after the same bytes, the rows
// that scrolled off the top before it, trailing blank rows dropped, the cut
// at 10,000 rows, and the end of text at byte 26.
#include <gtest/gtest.h>

#include "ansi/ansi.h"
#include "ansi/pager.h"
#include "art_support.h"
#include "console/screen.h"
#include "support/scenario.h"
#include "support/temp_dir.h"

using namespace art_support;

namespace {

#define E "\x1b"

std::string numbered_lines(int from, int to) {
  std::string s;
  for (int i = from; i <= to; ++i) s += "LINE " + std::to_string(i) + "\r\n";
  return s;
}

// The rows numbered_lines draws on a screen of screen_rows: the rest of a
// row is black on black where the screen was cleared, light grey where it
// came in by scrolling.
picture_rows numbered_rows(int from, int to, int screen_rows = 25) {
  picture_rows rows = {{}, {}, {{'w', 0x07}}};
  for (int i = from; i <= to; ++i) {
    const std::string line = "LINE " + std::to_string(i);
    rows.glyphs.push_back(line);
    rows.attrs.push_back(std::string(i > screen_rows ? 80 : line.size(), 'w'));
  }
  return rows;
}

class Picture : public testing::Test {
 protected:
  temp_dir dir;
};

// 40 lines on 25 rows: 16 scrolled off, then the final screen, whose last
// row (the cursor's) is blank and dropped.
TEST_F(Picture, ScrolledRowsComeFirstInOrder) {
  EXPECT_TRUE(same_cells(cells_of(draw(numbered_lines(1, 40))),
                         cells_of(numbered_rows(1, 40))));
  // On 50 rows nothing scrolls off.
  EXPECT_TRUE(same_cells(cells_of(draw(numbered_lines(1, 40), {.rows = 50})),
                         cells_of(numbered_rows(1, 40, 50))));
}

// Blank rows show nothing: glyph 0, 32 or 255 on a black background,
// whatever the foreground. Between rows that show something they stay;
// at the end they go.
TEST_F(Picture, TrailingBlankRowsAreDropped) {
  struct row_case {
    const char* name;
    std::string bytes;
    bool blank;
  };
  const row_case cases[] = {
      {"spaces in red on black", E "[31m   ", true},
      {"glyphs 0 and 255", std::string("\0\xFF\0", 3), true},
      {"blinking spaces on black", E "[5m   ", true},
      {"spaces on blue", E "[44m   ", false},
      {"a full block black on black", E "[30m\xDB", false},
      {"a dot", ".", false},
  };
  for (const row_case& c : cases) {
    SCOPED_TRACE(c.name);
    // Row 1 shows something; rows 2 and 3 hold the case.
    const picture p =
        draw("top\r\n" + c.bytes + E "[0m\r\n" + c.bytes + E "[0m\r\n");
    EXPECT_EQ(p.rows(), c.blank ? 1 : 3);
    // Followed by a row that shows something, the rows stay.
    const picture kept =
        draw("top\r\n" + c.bytes + E "[0m\r\n" + c.bytes + E "[0m\r\nend");
    EXPECT_EQ(kept.rows(), 4);
  }
  // With ice, bit 7 on black is a dark grey background: not blank.
  EXPECT_EQ(draw("top\r\n" E "[5m   ", {.ice = true}).rows(), 2);
}

// Blank rows held back and then followed by more are passed on as the
// blank rows they look like: spaces, black on black (here rows 26 to 33
// came in by scrolling in light grey on black).
TEST_F(Picture, BlankRowsBetweenRowsStayBlank) {
  const picture p = draw(numbered_lines(1, 1) + "\r\n\r\n" +
                         std::string(30, '\n') + "\rlast\r\n");
  ASSERT_EQ(p.rows(), 34);
  picture_rows want = {{"LINE 1"}, {"wwwwww"}, {{'w', 0x07}}};
  want.glyphs.resize(33);
  want.glyphs.push_back("last");
  want.attrs.resize(33);
  want.attrs.push_back(std::string(80, 'w'));
  EXPECT_TRUE(same_cells(cells_of(p), cells_of(want)));
}

// At least one row: a file that shows nothing (or nothing at all).
TEST_F(Picture, NothingShownIsOneBlankRow) {
  for (const std::string& bytes :
       {std::string(), std::string(1000, '\n'), std::string(E "[2J")}) {
    const picture p = draw(bytes);
    EXPECT_TRUE(same_cells(cells_of(p), cells_of(picture_rows{{""}})));
  }
}

TEST_F(Picture, FinalScreenIsEveryRowOfIt) {
  const picture p = draw(numbered_lines(1, 40), {.final_only = true});
  picture_rows want = numbered_rows(17, 40);
  want.glyphs.push_back("");
  want.attrs.push_back(std::string(80, 'w'));
  EXPECT_TRUE(same_cells(cells_of(p), cells_of(want)));
  EXPECT_EQ(draw("x", {.rows = 50, .final_only = true}).rows(), 50);
}

// Rows past 10,000 are left out and the picture says so.
TEST_F(Picture, CutAtTenThousandRows) {
  const picture p = draw(numbered_lines(1, 10050));
  EXPECT_EQ(p.rows(), 10000);
  EXPECT_TRUE(p.cut);
  EXPECT_TRUE(same_cells(cells_of(p), cells_of(numbered_rows(1, 10000))));
  // 10,000 rows exactly fit.
  const picture fits = draw(numbered_lines(1, 10000));
  EXPECT_EQ(fits.rows(), 10000);
  EXPECT_FALSE(fits.cut);
  // Blank rows at the end do not count.
  const picture blank_end =
      draw(numbered_lines(1, 9990) + std::string(50000, '\n'));
  EXPECT_EQ(blank_end.rows(), 9990);
  EXPECT_FALSE(blank_end.cut);
}

// Reading ends at byte 26: a SAUCE record behind it is never drawn.
TEST_F(Picture, EndOfTextHidesTheSauceRecord) {
  std::string sauce(128, ' ');
  sauce.replace(0, 7, "SAUCE00");
  const picture p = draw("art\r\n\x1a" + sauce);
  EXPECT_TRUE(same_cells(cells_of(p),
                         cells_of(picture_rows{{"art"}, {"www"}, {{'w', 7}}})));
}

// The same bytes give the screen the gallery shows: page_file after
// ansi_init on a screen of the same rows, whatever was on it before.
TEST_F(Picture, FinalScreenIsTheGallerysScreen) {
  const std::string art = numbered_lines(1, 30) + E
                          "[10;20H" E "[1;33;44mHere" E "[s" E "[5;1H" E "[0K" E
                          "[u" E "[31mthere" E
                          "[3A"
                          "\t\bup" E "[0J" E "[7mrev\x07\x0c" E "[0mX";
  for (int rows : {25, 50}) {
    SCOPED_TRACE(rows);
    const picture p = draw(art, {.rows = rows, .final_only = true});
    scenario sc(handed_over{{"\r"}});
    ASSERT_EQ(sc.run([&] {
      set_text_mode(rows);
      fill_with_pattern();
      set_window(1, 1, 80, rows);
      ansi_init();
      page_file("ART.ANS", 0);
    }),
              0);
    const cells gallery(cell_buffer, cell_buffer + rows * 160);
    EXPECT_TRUE(same_cells(cells_of(p), gallery));
  }
}

}  // namespace
