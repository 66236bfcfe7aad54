// qorart view in a real terminal, as a user meets it: a tall picture
// scrolled by keys and the mouse wheel (SGR reports, as tmux sends them
// when the program asks), files in turn past a missing one, the help box,
// a smaller terminal, and every way out giving the terminal back with the
// mouse reports off again.
#include <signal.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "program_e2e.h"

namespace {

// n rows "ROW 0001 ======" each in a colour of its own.
std::string coloured_rows(int n) {
  std::string s;
  for (int i = 1; i <= n; ++i) {
    char head[40];
    std::snprintf(head, sizeof head, "\x1b[0;1;%d;44mROW %04d ", 31 + i % 6, i);
    s += head + std::string(40, '=') + "\r\n";
  }
  return s;
}

class ArtView : public ProgramE2E {
 protected:
  void SetUp() override {
    ProgramE2E::SetUp();
    write_file("TALL.ANS", coloured_rows(1300));
    write_file("SHORT.ANS", coloured_rows(10));
  }

  void start_view() {
    run_options o;
    o.arguments = {"view", "TALL.ANS", "missing.ans", "SHORT.ANS"};
    start(qorart_path, o);
  }

  // The wheel turned once over the pane, as a terminal reports it.
  void wheel(bool down) { type(down ? "\x1b[<65;40;10M" : "\x1b[<64;40;10M"); }

  bool status_says(const std::string& text, int row = 25) {
    return wait_screen([&](const pane_screen& s) {
      return s.row_text(row).find(text) != std::string::npos;
    });
  }

  std::string mouse_modes() {
    return term().pane_format("#{mouse_standard_flag}#{mouse_sgr_flag}");
  }
};

TEST_F(ArtView, ScrollsByKeysAndWheelAndGivesTheTerminalBack) {
  start_view();
  ASSERT_TRUE(status_says("rows 1-24 of 1300")) << term().screen_text();
  const pane_screen first = screen();
  EXPECT_EQ(first.text(1, 1, 8), "ROW 0001");
  EXPECT_EQ(first.attr(1, 1), 0x1A);   // bright green on blue
  EXPECT_EQ(first.attr(3, 25), 0x70);  // the status line, black on grey
  EXPECT_NE(first.row_text(25).find("TALL.ANS"), std::string::npos);
  EXPECT_FALSE(term().cursor_visible());
  // Asked for while the view runs.
  EXPECT_EQ(mouse_modes(), "11");

  keys({"Down"});
  ASSERT_TRUE(status_says("rows 2-25 of 1300")) << term().screen_text();
  keys({"PageDown"});
  ASSERT_TRUE(status_says("rows 25-48 of 1300")) << term().screen_text();
  EXPECT_EQ(screen().text(1, 1, 8), "ROW 0025");
  wheel(true);
  ASSERT_TRUE(status_says("rows 28-51 of 1300")) << term().screen_text();
  wheel(false);
  wheel(false);
  ASSERT_TRUE(status_says("rows 22-45 of 1300")) << term().screen_text();
  EXPECT_EQ(screen().text(1, 24, 8), "ROW 0045");
  keys({"End"});
  ASSERT_TRUE(status_says("rows 1277-1300 of 1300")) << term().screen_text();
  EXPECT_EQ(screen().text(1, 24, 8), "ROW 1300");

  keys({"F1"});
  ASSERT_TRUE(wait_text("qorart view: keys")) << term().screen_text();
  keys({"Space"});
  ASSERT_TRUE(wait_screen(
      [](const pane_screen& s) { return !s.contains("qorart view: keys"); }));

  // The next file, past the one that is missing.
  keys({"n"});
  ASSERT_TRUE(status_says("qorart: missing.ans: No such file or directory"))
      << term().screen_text();
  ASSERT_TRUE(status_says("rows 1-10 of 10"));
  EXPECT_EQ(screen().text(1, 10, 8), "ROW 0010");
  EXPECT_TRUE(screen().blank(1, 11, 80, 24));

  // A smaller terminal: fewer rows, the status line on its last.
  term().resize(80, 15);
  keys({"p"});
  ASSERT_TRUE(status_says("rows 1-14 of 1300", 15)) << term().screen_text();
  term().resize(80, 25);
  ASSERT_TRUE(status_says("rows 1-24 of 1300")) << term().screen_text();

  keys({"C-c"});
  expect_restored(255, "^C\nqorart: missing.ans: No such file or directory");
}

TEST_F(ArtView, QuitsWithQAndSaysWhatCouldNotBeShown) {
  start_view();
  ASSERT_TRUE(status_says("rows 1-24 of 1300")) << term().screen_text();
  keys({"q"});
  expect_restored(1, "qorart: missing.ans: No such file or directory");
}

TEST_F(ArtView, ASignalGivesTheTerminalBackWithTheMouseOff) {
  start_view();
  ASSERT_TRUE(status_says("rows 1-24 of 1300")) << term().screen_text();
  ASSERT_EQ(mouse_modes(), "11");
  ASSERT_EQ(kill(program_pid(), SIGTERM), 0);
  expect_restored(128 + SIGTERM, strsignal(SIGTERM));
  EXPECT_EQ(mouse_modes(), "00");
}

}  // namespace
