// Asking the terminal to grow: once, when it is smaller than the screen
// needs (at the start, at the switch to 50 rows), and on every way out the
// size it had at the start asked back. tmux ignores the requests, so what
// the programs sent is read from the bytes the pane was given.
#include <signal.h>

#include <cstring>
#include <string>
#include <vector>

#include "program_e2e.h"

namespace {

// Every window size request (CSI 8 ; rows ; columns t) in out, as
// "rows;columns", in order.
std::vector<std::string> size_requests(const std::string& out) {
  std::vector<std::string> found;
  for (auto at = out.find("\x1b[8;"); at != std::string::npos;
       at = out.find("\x1b[8;", at + 1)) {
    const auto end = out.find_first_not_of("0123456789;", at + 4);
    if (end == std::string::npos || out[end] != 't') continue;
    found.push_back(out.substr(at + 4, end - at - 4));
  }
  return found;
}

enum class way_out { normal, ctrl_c, sigterm, sighup, sigsegv, fatal_stop };

std::string name_of(way_out w) {
  switch (w) {
    case way_out::normal:
      return "NormalEnd";
    case way_out::ctrl_c:
      return "CtrlC";
    case way_out::sigterm:
      return "Sigterm";
    case way_out::sighup:
      return "Sighup";
    case way_out::sigsegv:
      return "Sigsegv";
    case way_out::fatal_stop:
      return "FatalStop";
  }
  return "";
}

void PrintTo(way_out w, std::ostream* os) { *os << name_of(w); }

class TerminalSize : public ProgramE2E {
 protected:
  std::string output() const { return read_file(dir + "/output"); }

  // qorview at its menu, in a terminal of columns x rows.
  void open_menu(int columns, int rows) {
    run_options o;
    o.columns = columns;
    o.rows = rows;
    start(qorview_path, o);
    // The intro's line, as far as it fits; then the menu bar.
    ASSERT_TRUE(wait_text("\u2500\u2500\u2500")) << term().screen_text();
    keys({"Space"});
    ASSERT_TRUE(wait_text_at(4, 2, "Information")) << term().screen_text();
  }

  // Ends the program the way w says; qorview at its menu, or formgen for the
  // fatal stop.
  void end(way_out w) {
    switch (w) {
      case way_out::normal:
        escape();
        ASSERT_TRUE(wait_text("Are you sure? (yes/no)"));
        keys({"y"});
        expect_restored(0);
        break;
      case way_out::ctrl_c:
        keys({"C-c"});
        expect_restored(255, "^C");
        break;
      case way_out::sigterm:
      case way_out::sighup:
      case way_out::sigsegv: {
        const int sig = w == way_out::sigterm  ? SIGTERM
                        : w == way_out::sighup ? SIGHUP
                                               : SIGSEGV;
        ASSERT_EQ(kill(program_pid(), sig), 0);
        expect_restored(128 + sig, strsignal(sig));
        break;
      }
      case way_out::fatal_stop:
        type("n");
        keys({"Enter"});
        expect_restored(101, "Runtime error 101 at write QOR_REQ.FRM.");
        break;
    }
  }
};

class WaysOut : public TerminalSize,
                public testing::WithParamInterface<way_out> {};

// In 80x24: the grow to 25 rows asked before the first frame, and the 24
// rows asked back once the user's screen is back.
TEST_P(WaysOut, AskTheSizeFromTheStartBack) {
  const way_out w = GetParam();
  if (w == way_out::fatal_stop) {
    if (!have_command("prlimit")) GTEST_SKIP() << "prlimit is not installed";
    run_options o;
    o.rows = 24;
    o.prefix = "prlimit --fsize=0 ";  // the form's first write fails
    start(formgen_path, o);
    ASSERT_TRUE(wait_text("Can you display 50 line ANSi?"));
  } else {
    open_menu(80, 24);
  }
  if (HasFatalFailure()) return;
  const std::string running = output();
  EXPECT_EQ(size_requests(running), std::vector<std::string>{"25;80"});
  EXPECT_LT(running.find("\x1b[8;25;80t"), running.find("\x1b[?2026h"));
  end(w);
  if (HasFatalFailure()) return;
  const std::string out = output();
  EXPECT_EQ(size_requests(out), (std::vector<std::string>{"25;80", "24;80"}));
  EXPECT_GT(out.find("\x1b[8;24;80t"), out.rfind("\x1b[?1049l"));
}

INSTANTIATE_TEST_SUITE_P(Ways, WaysOut,
                         testing::Values(way_out::normal, way_out::ctrl_c,
                                         way_out::sigterm, way_out::sighup,
                                         way_out::sigsegv, way_out::fatal_stop),
                         [](const testing::TestParamInfo<way_out>& p) {
                           return name_of(p.param);
                         });

// Big enough: nothing asked, from start to end.
TEST_F(TerminalSize, NothingAskedOfATerminalBigEnough) {
  for (const auto& [columns, rows] : {std::pair{80, 25}, std::pair{132, 60}}) {
    open_menu(columns, rows);
    if (HasFatalFailure()) return;
    end(way_out::ctrl_c);
    EXPECT_EQ(size_requests(output()), std::vector<std::string>{})
        << columns << "x" << rows;
  }
}

// Narrower than 80 columns: asked for 80, the rows it has kept.
TEST_F(TerminalSize, ANarrowTerminalIsAskedForEightyColumns) {
  open_menu(60, 30);
  if (HasFatalFailure()) return;
  end(way_out::sigterm);
  EXPECT_EQ(size_requests(output()),
            (std::vector<std::string>{"30;80", "30;60"}));
}

// The switch to 50 rows in an 80x25 terminal: asked at the switch, and the
// 25 rows asked back at the end.
TEST_F(TerminalSize, TheSwitchTo50RowsAsksFor50) {
  open_menu(80, 25);
  if (HasFatalFailure()) return;
  keys({"Right", "Right", "Enter"});
  ASSERT_TRUE(wait_attr_at(31, 12, 0x7F));
  EXPECT_EQ(size_requests(output()), std::vector<std::string>{});
  keys({"Enter"});
  ASSERT_TRUE(wait_screen([](const pane_screen& s) {
    return s.contains("qorview needs 80x50");
  })) << term().screen_text();
  EXPECT_EQ(size_requests(output()), std::vector<std::string>{"50;80"});
  end(way_out::ctrl_c);
  EXPECT_EQ(size_requests(output()),
            (std::vector<std::string>{"50;80", "25;80"}));
}

// formgen in 80x24: 25 rows asked at the start, 50 when the form is shown
// in 50 rows, the 24 rows back at the end.
TEST_F(TerminalSize, FormgenAsksAtTheStartAndForItsFiftyRowForm) {
  run_options o;
  o.rows = 24;
  start(formgen_path, o);
  ASSERT_TRUE(wait_text("Can you display 50 line ANSi?"));
  EXPECT_EQ(size_requests(output()), std::vector<std::string>{"25;80"});
  type("y");
  keys({"Enter"});
  ASSERT_TRUE(wait_screen([](const pane_screen& s) {
    return s.contains("formgen needs 80x50");
  })) << term().screen_text();
  EXPECT_EQ(size_requests(output()),
            (std::vector<std::string>{"25;80", "50;80"}));
  end(way_out::ctrl_c);
  EXPECT_EQ(size_requests(output()),
            (std::vector<std::string>{"25;80", "50;80", "24;80"}));
}

}  // namespace
