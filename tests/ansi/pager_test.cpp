// The pager on the scripted host, in a fresh directory: page stops, the
// keyboard during and after the display, the end of text, the fatal stop.
#include "ansi/pager.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ansi/ansi.h"
#include "ansi_support.h"
#include "console/screen.h"
#include "console/test_host/test_host.h"

using namespace ansi_support;

namespace {

#define E "\x1b"

// Keys are typed while the file streams: each becomes visible to
// key_waiting once the given number of bytes was shown (one poll a byte).
// A blocking read takes the next key at once, typed or not.
class typing_host : public test_host {
 public:
  typing_host() {
    on_key_read(
        [](void* self) {
          auto* h = static_cast<typing_host*>(self);
          h->reads.push_back({h->polls, cursor_column(), cursor_row()});
        },
        this);
  }
  void type_after(int bytes, std::string_view keys) {
    for (std::size_t i = 0; i < keys.size(); ++i) visible_at_.push_back(bytes);
    test_host::push_keys(keys);
  }
  // Keys only a blocking read takes: typed when the display waits.
  void push_keys(std::string_view keys) { type_after(INT_MAX, keys); }
  bool key_waiting() override {
    ++polls;
    return test_host::key_waiting() &&
           visible_at_[visible_at_.size() - keys_left()] <= polls;
  }

  struct key_read {
    int bytes_shown;
    int column, row;  // cursor, window-relative
    bool operator==(const key_read&) const = default;
  };
  int polls = 0;
  std::vector<key_read> reads;

 private:
  std::vector<int> visible_at_;
};

void PrintTo(const typing_host::key_read& r, std::ostream* os) {
  *os << "{" << r.bytes_shown << ", " << r.column << ", " << r.row << "}";
}

class Pager : public ::testing::Test {
 protected:
  void SetUp() override {
    before_ = std::filesystem::current_path();
    std::string dir =
        (std::filesystem::temp_directory_path() / "pager_test.XXXXXX").string();
    ASSERT_NE(mkdtemp(dir.data()), nullptr);
    dir_ = dir;
    std::filesystem::current_path(dir_);
    reset_console();
    ansi_init();
  }
  void TearDown() override {
    std::filesystem::current_path(before_);
    std::filesystem::remove_all(dir_);
  }

  static void write(const char* name, std::string_view bytes) {
    std::ofstream(name, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }

  // Shows name with stop_row in the window of screen rows top..bottom
  // (bottom 0: the screen's last row) of a screen filled with '.'.
  int show(const char* name, uint8_t stop_row, int top = 1, int bottom = 0,
           int rows = 25) {
    return run_on(host, [=] {
      set_text_mode(rows);
      fill_cells('.', 0x1E);
      set_window(1, top, 80, bottom ? bottom : rows);
      page_file(name, stop_row);
    });
  }

  typing_host host;

 private:
  std::filesystem::path before_, dir_;
};

std::string numbered_lines(int n) {
  std::string s;
  for (int i = 1; i <= n; ++i)
    s += "L" + std::string(i < 10 ? "0" : "") + std::to_string(i) + "\r\n";
  return s;
}

TEST_F(Pager, EmptyFileBlanksTheWindowAndWaitsForOneKey) {
  write("EMPTY.ANS", "");
  host.push_keys("k");
  ASSERT_EQ(show("EMPTY.ANS", 0, 5, 22), 0);
  EXPECT_EQ(host.reads, (std::vector<typing_host::key_read>{{0, 1, 1}}));
  EXPECT_EQ(text_at(1, 5, 80), std::string(80, ' '));
  EXPECT_EQ(attr_at(1, 5), 0x00);
  EXPECT_EQ(attr_at(80, 22), 0x00);
  // Outside the window nothing changed.
  EXPECT_EQ(text_at(1, 4, 80), std::string(80, '.'));
  EXPECT_EQ(text_at(1, 23, 80), std::string(80, '.'));
  EXPECT_EQ(host.keys_left(), 0u);
}

TEST_F(Pager, WaitsAtTheEndUntilAKeyIsThere) {
  write("ART.ANS", "AB");
  EXPECT_EQ(show("ART.ANS", 0), test_host::keys_exhausted_status);
  EXPECT_EQ(text_at(1, 1, 3), "AB ");
}

TEST_F(Pager, EndOfTextMarkEndsTheDisplay) {
  write("ART.ANS",
        "AB\x1a"
        "CD");
  host.push_keys("k");
  ASSERT_EQ(show("ART.ANS", 0), 0);
  EXPECT_EQ(text_at(1, 1, 4), "AB  ");
  EXPECT_EQ(host.reads, (std::vector<typing_host::key_read>{{2, 3, 1}}));
}

TEST_F(Pager, BytesArePassedAsTheyAre) {
  // A lone line feed keeps the column, a lone CR goes to column 1.
  write("ART.ANS", "AB\nC\rD" E "[31mE");
  host.push_keys("k");
  ASSERT_EQ(show("ART.ANS", 0), 0);
  EXPECT_EQ(text_at(1, 1, 2), "AB");
  EXPECT_EQ(text_at(1, 2, 4), "DEC ");
  EXPECT_EQ(attr_at(1, 2), 0x07);
  EXPECT_EQ(attr_at(2, 2), 0x04);
}

TEST_F(Pager, StopRowZeroScrollsWithoutStopping) {
  write("LONG.ANS", numbered_lines(30));
  host.push_keys("k");
  ASSERT_EQ(show("LONG.ANS", 0), 0);
  EXPECT_EQ(host.reads, (std::vector<typing_host::key_read>{{150, 1, 25}}));
  EXPECT_EQ(text_at(1, 1, 3), "L07");
  EXPECT_EQ(text_at(1, 24, 3), "L30");
}

// The document window of a 25-row screen: rows 5-22, stop at row 18.
TEST_F(Pager, StopsAfterEveryStopRowMinusOneLines) {
  write("NEWS.NFO", E "[31m" + numbered_lines(40));
  struct page {
    std::string first, last;
    uint8_t blank_attr;
  };
  std::vector<page> pages;
  host.on_key_read(
      [](void* p) {
        static_cast<std::vector<page>*>(p)->push_back(
            {text_at(1, 5, 3), text_at(1, 21, 3), attr_at(10, 22)});
      },
      &pages);
  host.push_keys("abc");
  ASSERT_EQ(show("NEWS.NFO", 18, 5, 22), 0);
  // Each page holds 17 lines; the 18th starts the next page.
  ASSERT_EQ(pages.size(), 3u);
  EXPECT_EQ(pages[0].first, "L01");
  EXPECT_EQ(pages[0].last, "L17");
  EXPECT_EQ(pages[1].first, "L18");
  EXPECT_EQ(pages[1].last, "L34");
  EXPECT_EQ(pages[2].first, "L35");
  EXPECT_EQ(text_at(1, 10, 3), "L40");
  // The page was blanked in the attribute the interpreter set last: a line
  // end forces background 0 but keeps the red foreground.
  EXPECT_EQ(attr_at(10, 21), 0x04);
  EXPECT_EQ(attr_at(1, 4), 0x1E);
  EXPECT_EQ(attr_at(1, 23), 0x1E);
  EXPECT_EQ(window_bottom(), 22);
  EXPECT_EQ(host.keys_left(), 0u);
}

TEST_F(Pager, LastByteOnTheStopRowEndsWithoutAStop) {
  write("NEWS.NFO", numbered_lines(2));
  host.push_keys("k");
  ASSERT_EQ(show("NEWS.NFO", 3), 0);
  EXPECT_EQ(host.reads, (std::vector<typing_host::key_read>{{10, 1, 3}}));
}

TEST_F(Pager, AnyKeyButEscAtAPageStopOnlyContinues) {
  write("NEWS.NFO", numbered_lines(4));
  host.push_keys("pk");
  ASSERT_EQ(show("NEWS.NFO", 3), 0);
  EXPECT_EQ(host.reads,
            (std::vector<typing_host::key_read>{{10, 1, 3}, {20, 1, 3}}));
  EXPECT_EQ(text_at(1, 2, 3), "L04");
}

TEST_F(Pager, EscStopsAfterTheCurrentByteAndNeedsOneMoreKey) {
  write("ART.ANS", "ABCDEFGH");
  host.type_after(3, E "z");
  ASSERT_EQ(show("ART.ANS", 0), 0);
  EXPECT_EQ(text_at(1, 1, 4), "ABC ");
  EXPECT_EQ(host.reads,
            (std::vector<typing_host::key_read>{{3, 4, 1}, {3, 4, 1}}));
  EXPECT_EQ(host.keys_left(), 0u);
}

TEST_F(Pager, OrdinaryKeyPausesAndTheNextResumes) {
  write("ART.ANS", "ABCDEFGH");
  host.type_after(3, "pr");
  host.push_keys("z");
  ASSERT_EQ(show("ART.ANS", 0), 0);
  EXPECT_EQ(text_at(1, 1, 8), "ABCDEFGH");
  // The pause reads its key with ABC on screen.
  EXPECT_EQ(host.reads, (std::vector<typing_host::key_read>{
                            {3, 4, 1}, {3, 4, 1}, {8, 9, 1}}));
}

TEST_F(Pager, EscDuringAPauseEndsTheDisplay) {
  write("ART.ANS", "ABCDEFGH");
  host.type_after(3, "p" E "z");
  ASSERT_EQ(show("ART.ANS", 0), 0);
  EXPECT_EQ(text_at(1, 1, 4), "ABC ");
  EXPECT_EQ(host.reads.size(), 3u);
  EXPECT_EQ(host.keys_left(), 0u);
}

TEST_F(Pager, ExtendedKeyDuringTheDisplayDoesNotPause) {
  write("ART.ANS", "ABCDEFGH");
  host.type_after(3, std::string_view("\0\x48", 2));
  host.push_keys("z");
  ASSERT_EQ(show("ART.ANS", 0), 0);
  EXPECT_EQ(text_at(1, 1, 8), "ABCDEFGH");
  EXPECT_EQ(host.reads, (std::vector<typing_host::key_read>{
                            {3, 4, 1}, {3, 4, 1}, {8, 9, 1}}));
}

TEST_F(Pager, ExtendedKeyEndingInEscEndsTheDisplay) {
  write("ART.ANS", "ABCDEFGH");
  host.type_after(3, std::string_view("\0\x1b", 2));
  host.type_after(3, "z");
  ASSERT_EQ(show("ART.ANS", 0), 0);
  EXPECT_EQ(text_at(1, 1, 4), "ABC ");
  EXPECT_EQ(host.reads.size(), 3u);
}

TEST_F(Pager, ExtendedKeyAtAPageStopPausesAfterTheNextByte) {
  write("NEWS.NFO", numbered_lines(4));
  // The page stop comes before byte 11 and takes the 0; the scan code is
  // seen after byte 11 and pauses there until r.
  host.type_after(11, std::string_view("\0\x48r", 3));
  host.push_keys("z");
  ASSERT_EQ(show("NEWS.NFO", 3), 0);
  EXPECT_EQ(host.reads, (std::vector<typing_host::key_read>{
                            {10, 1, 3}, {11, 2, 1}, {11, 2, 1}, {20, 1, 3}}));
  EXPECT_EQ(text_at(1, 2, 3), "L04");
}

TEST_F(Pager, ExtendedEscAtAPageStopEndsAfterTheNextByte) {
  write("NEWS.NFO", numbered_lines(4));
  host.type_after(11, std::string_view("\0\x1bz", 3));
  ASSERT_EQ(show("NEWS.NFO", 3), 0);
  EXPECT_EQ(host.reads, (std::vector<typing_host::key_read>{
                            {10, 1, 3}, {11, 2, 1}, {11, 2, 1}}));
  EXPECT_EQ(text_at(1, 1, 3), "L  ");
}

TEST_F(Pager, ExtendedKeyAtTheFinalWaitLeavesItsScanCode) {
  write("ART.ANS", "AB");
  // Typed once the display is over: only the final wait sees it.
  host.type_after(3, std::string_view("\0\x48", 2));
  ASSERT_EQ(show("ART.ANS", 0), 0);
  EXPECT_EQ(host.reads.size(), 1u);
  EXPECT_EQ(host.keys_left(), 1u);
  EXPECT_EQ(host.test_host::read_key(), 0x48);
}

TEST_F(Pager, StateCarriesOverToTheNextFile) {
  write("ONE.ANS", "A" E "[3");
  write("TWO.ANS", "1mX");
  host.push_keys("12");
  ASSERT_EQ(run_on(host,
                   [] {
                     page_file("ONE.ANS", 0);
                     page_file("TWO.ANS", 0);
                   }),
            0);
  EXPECT_EQ(char_at(1, 1), 'X');
  EXPECT_EQ(attr_at(1, 1), 0x04);
}

TEST_F(Pager, NameFoundWhateverItsCase) {
  write("art.ans", "Q");
  host.push_keys("k");
  ASSERT_EQ(show("ART.ANS", 0), 0);
  EXPECT_EQ(char_at(1, 1), 'Q');
}

TEST_F(Pager, MissingFileIsTheFatalStop) {
  EXPECT_EQ(show("NOSUCH.QOR", 0), 2);
  EXPECT_EQ(exit_message(), "Runtime error 2 at open NOSUCH.QOR.");
  EXPECT_EQ(host.key_reads, 0);
  // Nothing was drawn.
  EXPECT_EQ(text_at(1, 1, 80), std::string(80, '.'));
}

TEST_F(Pager, ADisplayCutShortDoesNotKeepItsFileOpen) {
  write("ART.ANS", "AB");
  // Each display ends at the final wait with no key left; with a low limit
  // of open files, leaking one per display would soon fail the open.
  rlimit before;
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &before), 0);
  rlimit low = before;
  low.rlim_cur = 128;
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &low), 0);
  int status = test_host::keys_exhausted_status;
  for (int i = 0; i < 300 && status == test_host::keys_exhausted_status; ++i)
    status = show("ART.ANS", 0);
  setrlimit(RLIMIT_NOFILE, &before);
  EXPECT_EQ(status, test_host::keys_exhausted_status);
}

}  // namespace
