// The pager on the scripted host, in a fresh directory: page stops, the
// keyboard during and after the display, the end of text, the fatal stop.
#include "ansi/pager.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <string>
#include <vector>

#include "ansi/ansi.h"
#include "console/screen.h"
#include "support/cells.h"
#include "support/scenario.h"
#include "support/screen_expect.h"
#include "support/temp_dir.h"

namespace {

#define E "\x1b"

// What the display had reached at a key read: the bytes shown (the pager
// polls the keyboard once a byte) and the cursor, window-relative.
struct key_read {
  unsigned long long bytes_shown;
  int column, row;
  bool operator==(const key_read&) const = default;
};

void PrintTo(const key_read& r, std::ostream* os) {
  *os << "{" << r.bytes_shown << ", " << r.column << ", " << r.row << "}";
}

std::vector<key_read> reads_of(const scenario& sc) {
  std::vector<key_read> v;
  for (const key_read_record& r : sc.reads)
    v.push_back(
        {r.polls, r.cursor_x - r.win_left + 1, r.cursor_y - r.win_top + 1});
  return v;
}

// Keys handed over are the ones a blocking read takes, typed when the
// display waits; keys typed while the file streams come with type_after.
class Pager : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_console();
    ansi_init();
  }

  // Shows name with stop_row in the window of screen rows top..bottom
  // (bottom 0: the screen's last row) of a screen filled with '.'.
  static int show(scenario& sc, const char* name, uint8_t stop_row, int top = 1,
                  int bottom = 0, int rows = 25) {
    return sc.run([=] {
      set_text_mode(rows);
      fill_cells('.', 0x1E);
      set_window(1, top, 80, bottom ? bottom : rows);
      page_file(name, stop_row);
    });
  }

  temp_dir dir;
};

std::string numbered_lines(int n) {
  std::string s;
  for (int i = 1; i <= n; ++i)
    s += "L" + std::string(i < 10 ? "0" : "") + std::to_string(i) + "\r\n";
  return s;
}

TEST_F(Pager, EmptyFileBlanksTheWindowAndWaitsForOneKey) {
  temp_dir::write("EMPTY.ANS", "");
  scenario sc(handed_over{{"k"}});
  ASSERT_EQ(show(sc, "EMPTY.ANS", 0, 5, 22), 0);
  EXPECT_EQ(reads_of(sc), (std::vector<key_read>{{0, 1, 1}}));
  EXPECT_EQ(text_at(1, 5, 80), std::string(80, ' '));
  EXPECT_EQ(attr_at(1, 5), 0x00);
  EXPECT_EQ(attr_at(80, 22), 0x00);
  // Outside the window nothing changed.
  EXPECT_EQ(text_at(1, 4, 80), std::string(80, '.'));
  EXPECT_EQ(text_at(1, 23, 80), std::string(80, '.'));
  EXPECT_EQ(sc.host().keys_left(), 0u);
}

TEST_F(Pager, WaitsAtTheEndUntilAKeyIsThere) {
  temp_dir::write("ART.ANS", "AB");
  scenario sc;
  EXPECT_EQ(show(sc, "ART.ANS", 0), test_host::keys_exhausted_status);
  EXPECT_EQ(text_at(1, 1, 3), "AB ");
}

TEST_F(Pager, EndOfTextMarkEndsTheDisplay) {
  temp_dir::write("ART.ANS",
                  "AB\x1a"
                  "CD");
  scenario sc(handed_over{{"k"}});
  ASSERT_EQ(show(sc, "ART.ANS", 0), 0);
  EXPECT_EQ(text_at(1, 1, 4), "AB  ");
  EXPECT_EQ(reads_of(sc), (std::vector<key_read>{{2, 3, 1}}));
}

TEST_F(Pager, BytesArePassedAsTheyAre) {
  // A lone line feed keeps the column, a lone CR goes to column 1.
  temp_dir::write("ART.ANS", "AB\nC\rD" E "[31mE");
  scenario sc(handed_over{{"k"}});
  ASSERT_EQ(show(sc, "ART.ANS", 0), 0);
  EXPECT_TRUE(shows({.column = 1,
                     .row = 1,
                     .glyphs = {"AB", "DEC "},
                     .attrs = {"", "gr"},
                     .keys = {{'g', 0x07}, {'r', 0x04}}}));
}

TEST_F(Pager, StopRowZeroScrollsWithoutStopping) {
  temp_dir::write("LONG.ANS", numbered_lines(30));
  scenario sc(handed_over{{"k"}});
  ASSERT_EQ(show(sc, "LONG.ANS", 0), 0);
  EXPECT_EQ(reads_of(sc), (std::vector<key_read>{{150, 1, 25}}));
  EXPECT_EQ(text_at(1, 1, 3), "L07");
  EXPECT_EQ(text_at(1, 24, 3), "L30");
}

// The document window of a 25-row screen: rows 5-22, stop at row 18.
TEST_F(Pager, StopsAfterEveryStopRowMinusOneLines) {
  temp_dir::write("NEWS.NFO", E "[31m" + numbered_lines(40));
  scenario sc(handed_over{{"a", "b", "c"}});
  ASSERT_EQ(show(sc, "NEWS.NFO", 18, 5, 22), 0);
  // Each page holds 17 lines; the 18th starts the next page.
  ASSERT_EQ(sc.reads.size(), 3u);
  EXPECT_EQ(sc.reads[0].screen.text_at(1, 5, 3), "L01");
  EXPECT_EQ(sc.reads[0].screen.text_at(1, 21, 3), "L17");
  EXPECT_EQ(sc.reads[1].screen.text_at(1, 5, 3), "L18");
  EXPECT_EQ(sc.reads[1].screen.text_at(1, 21, 3), "L34");
  EXPECT_EQ(sc.reads[2].screen.text_at(1, 5, 3), "L35");
  EXPECT_EQ(text_at(1, 10, 3), "L40");
  // The page was blanked in the attribute the interpreter set last: a line
  // end forces background 0 but keeps the red foreground.
  EXPECT_EQ(attr_at(10, 21), 0x04);
  EXPECT_EQ(attr_at(1, 4), 0x1E);
  EXPECT_EQ(attr_at(1, 23), 0x1E);
  EXPECT_EQ(window_bottom(), 22);
  EXPECT_EQ(sc.host().keys_left(), 0u);
}

TEST_F(Pager, LastByteOnTheStopRowEndsWithoutAStop) {
  temp_dir::write("NEWS.NFO", numbered_lines(2));
  scenario sc(handed_over{{"k"}});
  ASSERT_EQ(show(sc, "NEWS.NFO", 3), 0);
  EXPECT_EQ(reads_of(sc), (std::vector<key_read>{{10, 1, 3}}));
}

TEST_F(Pager, AnyKeyButEscAtAPageStopOnlyContinues) {
  temp_dir::write("NEWS.NFO", numbered_lines(4));
  scenario sc(handed_over{{"p", "k"}});
  ASSERT_EQ(show(sc, "NEWS.NFO", 3), 0);
  EXPECT_EQ(reads_of(sc), (std::vector<key_read>{{10, 1, 3}, {20, 1, 3}}));
  EXPECT_EQ(text_at(1, 2, 3), "L04");
}

TEST_F(Pager, EscStopsAfterTheCurrentByteAndNeedsOneMoreKey) {
  temp_dir::write("ART.ANS", "ABCDEFGH");
  scenario sc;
  sc.type_after(3, E "z");
  ASSERT_EQ(show(sc, "ART.ANS", 0), 0);
  EXPECT_EQ(text_at(1, 1, 4), "ABC ");
  EXPECT_EQ(reads_of(sc), (std::vector<key_read>{{3, 4, 1}, {3, 4, 1}}));
  EXPECT_EQ(sc.host().keys_left(), 0u);
}

TEST_F(Pager, OrdinaryKeyPausesAndTheNextResumes) {
  temp_dir::write("ART.ANS", "ABCDEFGH");
  scenario sc(handed_over{{"z"}});
  sc.type_after(3, "pr");
  ASSERT_EQ(show(sc, "ART.ANS", 0), 0);
  EXPECT_EQ(text_at(1, 1, 8), "ABCDEFGH");
  // The pause reads its key with ABC on screen.
  EXPECT_EQ(reads_of(sc),
            (std::vector<key_read>{{3, 4, 1}, {3, 4, 1}, {8, 9, 1}}));
}

TEST_F(Pager, EscDuringAPauseEndsTheDisplay) {
  temp_dir::write("ART.ANS", "ABCDEFGH");
  scenario sc;
  sc.type_after(3, "p" E "z");
  ASSERT_EQ(show(sc, "ART.ANS", 0), 0);
  EXPECT_EQ(text_at(1, 1, 4), "ABC ");
  EXPECT_EQ(sc.reads.size(), 3u);
  EXPECT_EQ(sc.host().keys_left(), 0u);
}

TEST_F(Pager, ExtendedKeyDuringTheDisplayDoesNotPause) {
  temp_dir::write("ART.ANS", "ABCDEFGH");
  scenario sc(handed_over{{"z"}});
  sc.type_after(3, keys::up);
  ASSERT_EQ(show(sc, "ART.ANS", 0), 0);
  EXPECT_EQ(text_at(1, 1, 8), "ABCDEFGH");
  EXPECT_EQ(reads_of(sc),
            (std::vector<key_read>{{3, 4, 1}, {3, 4, 1}, {8, 9, 1}}));
}

TEST_F(Pager, ExtendedKeyEndingInEscEndsTheDisplay) {
  temp_dir::write("ART.ANS", "ABCDEFGH");
  scenario sc;
  sc.type_after(3, std::string_view("\0\x1b", 2));
  sc.type_after(3, "z");
  ASSERT_EQ(show(sc, "ART.ANS", 0), 0);
  EXPECT_EQ(text_at(1, 1, 4), "ABC ");
  EXPECT_EQ(sc.reads.size(), 3u);
}

TEST_F(Pager, ExtendedKeyAtAPageStopPausesAfterTheNextByte) {
  temp_dir::write("NEWS.NFO", numbered_lines(4));
  // The page stop comes before byte 11 and takes the 0; the scan code is
  // seen after byte 11 and pauses there until r.
  scenario sc(handed_over{{"z"}});
  sc.type_after(11, keys::up + "r");
  ASSERT_EQ(show(sc, "NEWS.NFO", 3), 0);
  EXPECT_EQ(reads_of(sc), (std::vector<key_read>{
                              {10, 1, 3}, {11, 2, 1}, {11, 2, 1}, {20, 1, 3}}));
  EXPECT_EQ(text_at(1, 2, 3), "L04");
}

TEST_F(Pager, ExtendedEscAtAPageStopEndsAfterTheNextByte) {
  temp_dir::write("NEWS.NFO", numbered_lines(4));
  scenario sc;
  sc.type_after(11, std::string_view("\0\x1bz", 3));
  ASSERT_EQ(show(sc, "NEWS.NFO", 3), 0);
  EXPECT_EQ(reads_of(sc),
            (std::vector<key_read>{{10, 1, 3}, {11, 2, 1}, {11, 2, 1}}));
  EXPECT_EQ(text_at(1, 1, 3), "L  ");
}

TEST_F(Pager, ExtendedKeyAtTheFinalWaitLeavesItsScanCode) {
  temp_dir::write("ART.ANS", "AB");
  // Typed once the display is over: only the final wait sees it.
  scenario sc;
  sc.type_after(3, keys::up);
  ASSERT_EQ(show(sc, "ART.ANS", 0), 0);
  EXPECT_EQ(sc.reads.size(), 1u);
  EXPECT_EQ(sc.host().keys_left(), 1u);
  EXPECT_EQ(sc.host().read_key(), 0x48);
}

TEST_F(Pager, StateCarriesOverToTheNextFile) {
  temp_dir::write("ONE.ANS", "A" E "[3");
  temp_dir::write("TWO.ANS", "1mX");
  scenario sc(handed_over{{"1", "2"}});
  ASSERT_EQ(sc.run([] {
    page_file("ONE.ANS", 0);
    page_file("TWO.ANS", 0);
  }),
            0);
  EXPECT_EQ(char_at(1, 1), 'X');
  EXPECT_EQ(attr_at(1, 1), 0x04);
}

TEST_F(Pager, NameFoundWhateverItsCase) {
  temp_dir::write("art.ans", "Q");
  scenario sc(handed_over{{"k"}});
  ASSERT_EQ(show(sc, "ART.ANS", 0), 0);
  EXPECT_EQ(char_at(1, 1), 'Q');
}

TEST_F(Pager, MissingFileIsTheFatalStop) {
  scenario sc;
  EXPECT_EQ(show(sc, "NOSUCH.QOR", 0), 2);
  EXPECT_EQ(exit_message(), "Runtime error 2 at open NOSUCH.QOR.");
  EXPECT_EQ(sc.host().key_reads, 0);
  // Nothing was drawn.
  EXPECT_EQ(text_at(1, 1, 80), std::string(80, '.'));
}

TEST_F(Pager, ADisplayCutShortDoesNotKeepItsFileOpen) {
  temp_dir::write("ART.ANS", "AB");
  // Each display ends at the final wait with no key left; with a low limit
  // of open files, leaking one per display would soon fail the open.
  rlimit before;
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &before), 0);
  rlimit low = before;
  low.rlim_cur = 128;
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &low), 0);
  scenario sc;
  int status = test_host::keys_exhausted_status;
  for (int i = 0; i < 300 && status == test_host::keys_exhausted_status; ++i)
    status = show(sc, "ART.ANS", 0);
  setrlimit(RLIMIT_NOFILE, &before);
  EXPECT_EQ(status, test_host::keys_exhausted_status);
}

}  // namespace
