// qorart show and qorview -b in a real terminal: files full screen one
// after another, paced like a modem, keys acting while they are.
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "program_e2e.h"

namespace {

using std::chrono::milliseconds;
using std::chrono::steady_clock;

// Rows of text, each in a colour of its own: n rows of 53 characters, 62
// bytes a row with the colours and the line end. The last row's last
// character is the file's last byte, so a key seen after it ends the file
// rather than pausing it.
std::string coloured_rows(int n) {
  std::string s;
  for (int i = 1; i <= n; ++i) {
    char head[32];
    std::snprintf(head, sizeof head, "\x1b[1;%dmROW %02d ", 31 + i % 6, i);
    s += head + std::string(46, '=');
    if (i < n) s += "\x1b[0m\r\n";
  }
  return s;
}

class ArtShow : public ProgramE2E {};

TEST_F(ArtShow, FilesOneAfterAnotherPacedAndStoppedByEsc) {
  write_file("ONE.ANS", "\x1b[1;33;44mFIRST ART");
  // 20 rows at 2400 baud: about 5 s.
  write_file("TWO.ANS", coloured_rows(20));
  run_options o;
  o.arguments = {"show", "-b", "2400", "ONE.ANS", "missing.ans", "TWO.ANS"};
  start(qorart_path, o);
  ASSERT_TRUE(wait_text_at(1, 1, "FIRST ART")) << term().screen_text();
  EXPECT_EQ(screen().attr(1, 1), 0x1E);
  EXPECT_FALSE(term().cursor_visible());
  keys({"Space"});
  // Paced: the first rows come, the last not yet.
  ASSERT_TRUE(wait_text_at(1, 2, "ROW 02")) << term().screen_text();
  EXPECT_EQ(screen().attr(1, 2), 0x0E);
  EXPECT_EQ(screen().row_text(20), "");
  // Esc abandons the file: nothing more is drawn, the file waits for the
  // key that ends it.
  escape();
  const pane_screen stopped = screen();
  EXPECT_EQ(stopped.row_text(20), "");
  std::this_thread::sleep_for(milliseconds(500));
  const pane_screen later = screen();
  for (int r = 1; r <= 25; ++r)
    EXPECT_EQ(later.row_text(r), stopped.row_text(r)) << "row " << r;
  // The key at the end of the last file ends the show.
  keys({"Space"});
  expect_restored(1, "qorart: missing.ans: No such file or directory");
}

TEST_F(ArtShow, QorviewPacesTheGallery) {
  write_file("AF-SLOW.QOR", coloured_rows(20));
  run_options o;
  o.arguments = {"--baud", "4800"};
  start(qorview_path, o);
  ASSERT_TRUE(wait_text("\u2500")) << term().screen_text();
  settled_screen(milliseconds(400));
  keys({"Space"});
  ASSERT_TRUE(wait_text_at(36, 24, "Press F1")) << term().screen_text();
  keys({"Right", "Enter"});
  ASSERT_TRUE(wait_text_at(35, 8, "Amber Fox")) << term().screen_text();
  keys({"Enter"});
  ASSERT_TRUE(wait_text_at(44, 12, "AF-SLOW.QOR")) << term().screen_text();
  keys({"Down", "Enter"});
  // 1,232 bytes at 480 a second: under way after a second, whole after 2.5.
  const auto opened = steady_clock::now();
  ASSERT_TRUE(wait_text_at(1, 1, "ROW 01")) << term().screen_text();
  std::this_thread::sleep_for(milliseconds(900) -
                              (steady_clock::now() - opened));
  const pane_screen early = screen();
  // A capture answered late (tmux held up on a busy machine reads all
  // that came meanwhile first) shows a later moment: only one answered
  // well before the file's 2.5 s can tell that it is still coming.
  if (steady_clock::now() - opened < milliseconds(2000)) {
    EXPECT_EQ(early.row_text(20), "") << term().screen_text();
  }
  ASSERT_TRUE(wait_text_at(1, 20, "ROW 20 " + std::string(46, '='),
                           milliseconds(6000)));
  EXPECT_GT(steady_clock::now() - opened, milliseconds(2000));
  keys({"Space"});
  ASSERT_TRUE(wait_text_at(44, 12, "AF-SLOW.QOR")) << term().screen_text();
}

// A speed qorview cannot pace at is a usage error, said before the terminal
// is needed; a good one is taken (and then the terminal is needed).
TEST(QorviewBaud, OnlyModemSpeedsAreTaken) {
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{"-b"}, "qorview: -b needs a value"},
      {{"-b", "299"}, "qorview: bad value for -b: 299"},
      {{"--baud", "115201"}, "qorview: bad value for --baud: 115201"},
      {{"--baud", "fast"}, "qorview: bad value for --baud: fast"},
      {{"-b", "-2400"}, "qorview: bad value for -b: -2400"}};
  for (const auto& [args, said] : cases) {
    std::vector<std::string> argv = {qorview_path};
    argv.insert(argv.end(), args.begin(), args.end());
    std::string out, err;
    EXPECT_EQ(run_command(argv, &out, &err), 2) << args.back();
    EXPECT_EQ(err.rfind(said + "\nusage: qorview ", 0), 0u) << err;
    EXPECT_NE(err.find("[-b BAUD | --baud BAUD]"), std::string::npos) << err;
  }
  for (const char* baud : {"0", "300", "115200"}) {
    std::string err;
    EXPECT_EQ(run_command({qorview_path, "-b", baud}, nullptr, &err), 1);
    EXPECT_NE(err.find("needs a terminal"), std::string::npos) << err;
  }
}

}  // namespace
