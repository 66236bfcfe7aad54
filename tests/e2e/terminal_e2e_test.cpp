// The terminal host as a user meets it: a real terminal (tmux), the
// program's screen, keys, and the user's terminal given back on every way
// out.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "support/temp_dir.h"
#include "tmux_session.h"

namespace {

const std::string demo = QOR_TERM_DEMO;

// Each test in a fresh directory, where the pane starts and writes its
// files.
class TerminalE2E : public testing::Test {
 protected:
  void SetUp() override {
    if (!tmux_session::available()) GTEST_SKIP() << "tmux is not installed";
    dir_ = std::make_unique<temp_dir>();
    dir = dir_->path().string();
  }
  void TearDown() override { dir_.reset(); }

  std::string file(const std::string& name) const { return dir + "/" + name; }

  std::string read(const std::string& name) const {
    std::ifstream in(file(name));
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  // The demo in a shell that prints a line before it, keeps the terminal
  // settings from before and after, and prints its exit status. The shell
  // stays: tmux blanks a dead pane's normal screen.
  std::string wrapped(const std::string& args) const {
    return "printf 'before-marker\\n'; stty -g > " +
           shell_quote(file("before")) + "; " + shell_quote(demo) + " " + args +
           "; echo \"status=$?\"; stty -g > " + shell_quote(file("after")) +
           "; echo after-marker; exec sleep 60";
  }

  // After the demo ended: its status, the normal screen back with what was
  // printed before, the terminal settings as they were.
  void expect_restored(tmux_session& t, int status) {
    ASSERT_TRUE(t.wait_for_text("after-marker")) << t.screen_text();
    const std::string screen = t.screen_text();
    EXPECT_NE(screen.find("before-marker"), std::string::npos) << screen;
    EXPECT_NE(screen.find("status=" + std::to_string(status)),
              std::string::npos)
        << screen;
    EXPECT_EQ(screen.find("QOR TERMINAL TEST"), std::string::npos)
        << "the program's screen stayed\n"
        << screen;
    EXPECT_FALSE(read("before").empty());
    EXPECT_EQ(read("before"), read("after")) << "terminal settings changed";
    EXPECT_TRUE(t.cursor_visible());
    // The user's attributes are back: what is printed after shows in the
    // default colours.
    const std::string colours = t.screen_with_colours();
    const auto marker = colours.find("after-marker");
    ASSERT_NE(marker, std::string::npos);
    const auto line = colours.rfind('\n', marker);
    const std::string after_line = colours.substr(line + 1, marker - line - 1);
    EXPECT_EQ(after_line.find("38;2"), std::string::npos) << after_line;
  }

  int pid() const { return std::atoi(read("pid").c_str()); }

  std::unique_ptr<temp_dir> dir_;
  std::string dir;
};

TEST_F(TerminalE2E, DrawsGlyphsInTruecolorAndEndsNormally) {
  tmux_session t(wrapped("normal shown"));
  ASSERT_TRUE(t.wait_for_text("READY")) << t.screen_text();
  EXPECT_EQ(t.row(1), "QOR TERMINAL TEST normal");
  // Smiley, house, full block, then the cells holding ESC, BEL, CSI, NUL,
  // 0xFF, CR and LF: glyphs all, none acted on.
  EXPECT_EQ(t.row(3).substr(0, 27),
            "\u263a\u2302\u2588\u2190\u2022\u00a2 \u00a0\u266a\u25d9");
  EXPECT_EQ(t.row(4), "READY");
  EXPECT_EQ(t.row(25), "LAST ROW 25");
  const std::string colours = t.screen_with_colours();
  EXPECT_NE(colours.find("38;2;255;255;85"), std::string::npos) << colours;
  EXPECT_NE(colours.find("48;2;0;0;170"), std::string::npos);
  EXPECT_NE(colours.find("38;2;255;85;85"), std::string::npos);
  EXPECT_TRUE(t.cursor_visible());
  EXPECT_EQ(t.cursor_position(), std::make_pair(10, 8));

  // A colour register change recolours what uses it.
  t.send_keys({"p"});
  EXPECT_TRUE(t.wait_for_colours("48;2;255;0;0")) << t.screen_with_colours();
  EXPECT_EQ(t.screen_with_colours().find("48;2;0;0;170"), std::string::npos);

  t.send_keys({"q"});
  expect_restored(t, 0);
}

TEST_F(TerminalE2E, IndexedColoursWithoutTruecolor) {
  tmux_options o;
  o.terminal = "xterm-256color";
  o.environment = {{"COLORTERM", ""}, {"ASAN_OPTIONS", "detect_leaks=0"}};
  tmux_session t(wrapped("normal"), o);
  ASSERT_TRUE(t.wait_for_text("READY"));
  const std::string colours = t.screen_with_colours();
  EXPECT_NE(colours.find("38;5;227"), std::string::npos) << colours;
  EXPECT_NE(colours.find("48;5;19"), std::string::npos);
  EXPECT_EQ(colours.find("38;2;"), std::string::npos);
  t.send_keys({"q"});
  expect_restored(t, 0);
}

// Nothing in the environment says which colours: the terminal is asked.
// tmux answers only the device attributes, at once: no wait, no answer
// taken for a key, and the 16 colours its TERM has, its own left alone.
TEST_F(TerminalE2E, ColoursAskedOfTheTerminalLeaveNoKeys) {
  tmux_options o;
  o.environment = {{"COLORTERM", ""}, {"ASAN_OPTIONS", "detect_leaks=0"}};
  tmux_session t(wrapped("normal"), o);
  ASSERT_TRUE(t.wait_for_text("READY"));
  EXPECT_EQ(t.row(5), "KEYS:");
  t.send_keys({"a"});
  EXPECT_TRUE(t.wait_until([&] { return t.row(5) == "KEYS: 61"; })) << t.row(5);
  const std::string colours = t.screen_with_colours();
  EXPECT_EQ(colours.find("38;2;"), std::string::npos) << colours;
  EXPECT_EQ(colours.find("38;5;"), std::string::npos) << colours;
  EXPECT_NE(colours.find("44"), std::string::npos) << colours;
  EXPECT_EQ(t.tmux({"show-options", "-p", "-t", t.target(), "pane-colours"}),
            "");
  t.send_keys({"q"});
  expect_restored(t, 0);
}

TEST_F(TerminalE2E, CursorHidesAndShows) {
  tmux_session t(wrapped("normal hidden"));
  ASSERT_TRUE(t.wait_for_text("READY"));
  EXPECT_FALSE(t.cursor_visible());
  t.send_keys({"h"});
  EXPECT_TRUE(t.wait_until([&] { return t.cursor_visible(); }));
  EXPECT_EQ(t.cursor_position(), std::make_pair(10, 8));
  t.send_keys({"h"});
  EXPECT_TRUE(t.wait_until([&] { return !t.cursor_visible(); }));
  t.send_keys({"q"});
  expect_restored(t, 0);
}

TEST_F(TerminalE2E, KeysArriveAsPcKeyBytes) {
  tmux_session t(wrapped("normal"));
  ASSERT_TRUE(t.wait_for_text("READY"));
  t.send_keys({"Up", "F1", "BSpace", "Enter", "C-a", "M-x", "Tab", "End"});
  t.send_text("\u00f1");
  ASSERT_TRUE(t.wait_for_text("A4")) << t.screen_text();
  EXPECT_EQ(t.row(5), "KEYS: 00 48 00 3B 08 0D 01 00 2D 09 00 4F A4");
  // Esc alone counts once the decoder's wait is over.
  t.send_keys({"Escape"});
  ASSERT_TRUE(t.wait_for_text("A4 1B")) << t.screen_text();
  t.send_keys({"q"});
  expect_restored(t, 0);
}

TEST_F(TerminalE2E, CtrlCEndsWithCaretCAndStatus255) {
  tmux_session t(wrapped("break"));
  ASSERT_TRUE(t.wait_for_text("READY"));
  t.send_keys({"q", "x"});  // the break mode ends on nothing else
  ASSERT_TRUE(t.wait_for_text("71 78"));
  t.send_keys({"C-c"});
  expect_restored(t, 255);
  const std::string screen = t.screen_text();
  EXPECT_NE(screen.find("before-marker\n^C\nstatus=255"), std::string::npos)
      << screen;
}

// A Ctrl-C during a delay (a fade's step, a pause) ends the program at
// once, not when the delay is over.
TEST_F(TerminalE2E, CtrlCEndsADelayAtOnce) {
  tmux_session t(wrapped("normal"));
  ASSERT_TRUE(t.wait_for_text("READY"));
  t.send_keys({"d"});
  ASSERT_TRUE(t.wait_for_text("WAITING"));
  t.send_keys({"C-c"});
  expect_restored(t, 255);  // well within the minute's delay
}

TEST_F(TerminalE2E, FatalStopPrintsTheRuntimeErrorOnTheNormalScreen) {
  tmux_session t(wrapped("fatal"));
  ASSERT_TRUE(t.wait_for_text("READY"));
  t.send_keys({"q"});
  expect_restored(t, 2);
  const std::string screen = t.screen_text();
  EXPECT_NE(screen.find("before-marker\nRuntime error 2 at open R\u00fcCK.DAT."
                        "\nstatus=2"),
            std::string::npos)
      << screen;
}

TEST_F(TerminalE2E, DemoAloneInThePaneGivesItsStatusToTheTerminal) {
  tmux_session t("exec " + shell_quote(demo) + " fatal");
  ASSERT_TRUE(t.wait_for_text("READY"));
  EXPECT_NE(t.current_command().find("term_demo"), std::string::npos)
      << t.current_command();
  t.send_keys({"q"});
  ASSERT_TRUE(t.wait_for_exit());
  EXPECT_EQ(t.exit_status(), 2);
}

struct signal_case {
  int signal;
  int status;
};

void PrintTo(const signal_case& c, std::ostream* os) {
  *os << sigabbrev_np(c.signal) << " gives status " << c.status;
}

class TerminalSignals : public TerminalE2E,
                        public testing::WithParamInterface<signal_case> {};

TEST_P(TerminalSignals, RestoreTheTerminal) {
  tmux_session t(wrapped("normal shown " + shell_quote(file("pid"))));
  ASSERT_TRUE(t.wait_for_text("READY"));
  ASSERT_GT(pid(), 0);
  ASSERT_EQ(kill(pid(), GetParam().signal), 0);
  expect_restored(t, GetParam().status);
}

INSTANTIATE_TEST_SUITE_P(FromOutside, TerminalSignals,
                         testing::Values(signal_case{SIGTERM, 128 + SIGTERM},
                                         signal_case{SIGHUP, 128 + SIGHUP},
                                         signal_case{SIGINT, 128 + SIGINT},
                                         signal_case{SIGSEGV, 128 + SIGSEGV}),
                         [](const testing::TestParamInfo<signal_case>& p) {
                           return std::string(sigabbrev_np(p.param.signal));
                         });

TEST_F(TerminalE2E, StoppedFromOutsideGivesTheTerminalBackUntilContinued) {
  tmux_session t(wrapped("normal shown " + shell_quote(file("pid"))));
  ASSERT_TRUE(t.wait_for_text("READY"));
  ASSERT_GT(pid(), 0);
  ASSERT_EQ(kill(pid(), SIGTSTP), 0);
  ASSERT_TRUE(t.wait_until([&] {
    return t.screen_text().find("before-marker") != std::string::npos;
  })) << t.screen_text();
  EXPECT_TRUE(t.cursor_visible());
  ASSERT_EQ(kill(pid(), SIGCONT), 0);
  ASSERT_TRUE(t.wait_for_text("READY")) << t.screen_text();
  EXPECT_EQ(t.row(1), "QOR TERMINAL TEST normal");
  t.send_keys({"x"});
  ASSERT_TRUE(t.wait_for_text("KEYS: 78"));
  t.send_keys({"q"});
  expect_restored(t, 0);
}

TEST_F(TerminalE2E, CrashRestoresTheTerminal) {
  tmux_session t(wrapped("crash"));
  ASSERT_TRUE(t.wait_for_text("READY"));
  t.send_keys({"q"});
  expect_restored(t, 128 + SIGABRT);
}

TEST_F(TerminalE2E, FiftyRows) {
  tmux_options o;
  o.rows = 50;
  tmux_session t(wrapped("normal"), o);
  ASSERT_TRUE(t.wait_for_text("LAST ROW 25"));
  t.send_keys({"5"});
  ASSERT_TRUE(t.wait_for_text("LAST ROW 50"));
  EXPECT_EQ(t.row(50), "LAST ROW 50");
  EXPECT_EQ(t.row(1), "QOR TERMINAL TEST normal");
  EXPECT_EQ(t.row(25), "") << "the 25-row screen is gone";
  t.send_keys({"q"});
  expect_restored(t, 0);
}

TEST_F(TerminalE2E, TooSmallTerminalShowsWhatFitsAndTheSizeNeeded) {
  tmux_options o;
  o.columns = 60;
  o.rows = 20;
  tmux_session t(wrapped("normal"), o);
  ASSERT_TRUE(t.wait_for_text("READY"));
  EXPECT_EQ(t.row(20), "           Enlarge the window to 80x25 (is 60x20)");
  EXPECT_EQ(t.row(1), "QOR TERMINAL TEST normal");
  EXPECT_EQ(t.row(19), "");

  t.resize(80, 25);
  ASSERT_TRUE(t.wait_for_text("LAST ROW 25")) << t.screen_text();
  EXPECT_EQ(t.screen_text().find("Enlarge"), std::string::npos);
  EXPECT_EQ(t.row(4), "READY");

  t.resize(100, 30);
  ASSERT_TRUE(t.wait_until(
      [&] { return t.row(30).empty() && t.row(25) == "LAST ROW 25"; }));
  t.send_keys({"q"});
  expect_restored(t, 0);
}

TEST(TerminalHost, RefusesWhenNotOnATerminal) {
  std::string out, err;
  EXPECT_EQ(run_command({demo, "normal"}, &out, &err), 1);
  EXPECT_EQ(out, "");
  EXPECT_NE(err.find("terminal"), std::string::npos) << err;
  EXPECT_EQ(err.find('\n'), err.size() - 1) << "one line";
}

}  // namespace
