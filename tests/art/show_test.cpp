// qorart show on the test host: each file as the gallery shows it, one
// after another; the key at a file's end goes on, Esc ends.
#include "art/show.h"

#include <gtest/gtest.h>

#include <numeric>

#include "ansi/pager.h"
#include "art_support.h"
#include "console/screen.h"
#include "support/scenario.h"
#include "support/screen_expect.h"
#include "support/temp_dir.h"

using namespace art_support;

namespace {

#define E "\x1b"

class Show : public testing::Test {
 protected:
  void SetUp() override {
    reset_console();
    // The first ends in an unfinished sequence, which a fresh interpreter
    // for the next file forgets.
    write_file("ONE.ANS", E "[1;33;44mone\r\n" E "[31");
    write_file("TWO.ANS", "m two");
  }

  int show(scenario& sc, show_request r) {
    return sc.run([&] { show_files(r, failed); });
  }

  temp_dir dir;
  std::vector<std::string> failed;
};

const screen_area one_shown = {1, 1, {"one", ""}, {"yyy"}, {{'y', 0x1E}}};
const screen_area two_shown = {1, 1, {"m two", ""}, {"wwwww"}, {{'w', 0x07}}};

TEST_F(Show, EachFileInTurnOnAFreshScreen) {
  scenario sc(handed_over{{"\r", "\r"}});
  EXPECT_EQ(show(sc, {25, 0, {"ONE.ANS", "TWO.ANS"}}), 0);
  ASSERT_EQ(sc.reads.size(), 2u);
  EXPECT_TRUE(shows(sc.reads[0].screen, one_shown));
  EXPECT_TRUE(shows(sc.reads[1].screen, two_shown));
  EXPECT_TRUE(sc.reads[1].screen.view().rows_blank(2, 25, 0x00));
  EXPECT_EQ(sc.reads[1].rows, 25);
  EXPECT_EQ(sc.reads[1].cursor_shape, cursor_hidden);
  EXPECT_TRUE(failed.empty());
}

TEST_F(Show, EscAtAFilesEndEndsTheShow) {
  scenario sc(handed_over{{"\x1b"}});
  EXPECT_EQ(show(sc, {25, 0, {"ONE.ANS", "TWO.ANS"}}), 0);
  EXPECT_EQ(sc.reads.size(), 1u);
}

// A key while a file is drawn pauses it, Esc then abandons it; the key
// after goes on to the next file.
TEST_F(Show, AKeyPausesAndEscAbandonsTheFile) {
  scenario sc(handed_over{{"\r"}});
  sc.type_ahead("x\x1b\r");
  EXPECT_EQ(show(sc, {25, 0, {"ONE.ANS", "TWO.ANS"}}), 0);
  ASSERT_EQ(sc.reads.size(), 4u);
  // One byte shown when the key was seen: ESC, which draws nothing yet.
  EXPECT_TRUE(sc.reads[2].screen.view().rows_blank(1, 25, 0x00));
  EXPECT_TRUE(shows(sc.reads[3].screen, two_shown));
}

// An extended key at a file's end goes on: its second byte is part of it
// and does not pause the next file.
TEST_F(Show, AnExtendedKeyGoesOnWhole) {
  scenario sc(handed_over{{std::string("\0\x48", 2), "\r"}});
  EXPECT_EQ(show(sc, {25, 0, {"ONE.ANS", "TWO.ANS"}}), 0);
  ASSERT_EQ(sc.reads.size(), 3u);
  EXPECT_TRUE(shows(sc.reads[2].screen, two_shown));
}

TEST_F(Show, AFileThatCannotBeShownIsNotedAndTheOthersAreShown) {
  scenario sc(handed_over{{"\r", "\r"}});
  EXPECT_EQ(show(sc, {25, 0, {"ONE.ANS", "MISSING.ANS", ".", "TWO.ANS"}}), 0);
  EXPECT_EQ(sc.reads.size(), 2u);
  EXPECT_EQ(failed,
            (std::vector<std::string>{"MISSING.ANS: No such file or directory",
                                      ".: not a plain file"}));
}

TEST_F(Show, FiftyRowsAndPacing) {
  scenario sc(handed_over{{"\r", "\r"}});
  EXPECT_EQ(show(sc, {50, 2400, {"ONE.ANS", "TWO.ANS"}}), 0);
  EXPECT_EQ(sc.reads[0].rows, 50);
  // 19 and 5 bytes at 240 a second, each file paced on its own.
  const auto& d = sc.host().delays;
  EXPECT_EQ(std::accumulate(d.begin(), d.end(), 0u), 79u + 20u);
  // The pacing was the show's: later displays are not paced.
  sc.host().delays.clear();
  scenario after(handed_over{{"\r"}});
  after.run([] { page_file("TWO.ANS", 0); });
  EXPECT_TRUE(after.host().delays.empty());
}

}  // namespace
