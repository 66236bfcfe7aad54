// xterm as Debian starts it (TERM=xterm, no COLORTERM), with window
// operations allowed, on an X server of its own. At 80x24 it grows to the
// 25 rows (or 50) the program needs and is back at 80x24 once the program
// has ended, whichever way it ended. Asked, it tells what colours it
// takes: the PC's are shown as the VGA showed them, in 24-bit colour or in
// its own 16 set to the VGA's and given back at the end.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "program_e2e.h"
#include "support/temp_dir.h"
#include "x_pack_test.h"

namespace {

namespace fs = std::filesystem;

std::string read_all(const std::string& path) {
  std::ifstream in(path);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The size of the terminal a process has as its input, "rows x columns".
std::string terminal_size(int pid) {
  const int fd = open(("/proc/" + std::to_string(pid) + "/fd/0").c_str(),
                      O_RDONLY | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return "gone";
  winsize ws = {};
  const int r = ioctl(fd, TIOCGWINSZ, &ws);
  close(fd);
  if (r != 0) return "unknown";
  return std::to_string(ws.ws_col) + "x" + std::to_string(ws.ws_row);
}

class Xterm : public XPackTest {
 protected:
  void SetUp() override {
    start_x({"xterm", "xdotool"});
    if (server_) display_ = server_->display();
  }

  std::string file(const std::string& name) const {
    return (dir_->path() / name).string();
  }

  // program in an 80x24 xterm that may resize its window on request, as
  // Debian's xterm starts (TERM=xterm, no COLORTERM), with resources of
  // the test's own; the shell around it runs after (shell words) once it
  // has ended, and stays.
  void start(const std::string& program,
             const std::vector<std::string>& arguments = {},
             const std::vector<std::string>& resources = {},
             const std::string& after = "") {
    std::string words = shell_quote(program);
    for (const std::string& a : arguments) words += " " + shell_quote(a);
    const std::string script =
        "cd " + shell_quote(work_) + " || exit 99; echo $$ > " +
        shell_quote(file("shell")) + "; unset COLORTERM; " +
        "sh -c 'echo $$ > \"$0\"; exec \"$@\"' " + shell_quote(file("pid")) +
        " " + words + "; echo $? > " + shell_quote(file("status")) + "; " +
        (after.empty() ? ":" : after) + "; exec sleep 600";
    std::vector<std::string> argv = {"xterm", "-geometry", "80x24+0+0", "-xrm",
                                     "XTerm*allowWindowOps: true"};
    for (const std::string& r : resources) argv.insert(argv.end(), {"-xrm", r});
    argv.insert(argv.end(), {"-e", "sh", "-c", script});
    process_ = spawn(argv, {"DISPLAY=" + display_});
    ASSERT_GT(process_, 0) << "xterm cannot start";
    ASSERT_TRUE(wait_for([&] { return pid("pid") > 0 && pid("shell") > 0; }))
        << "the program never started";
  }

  // The xterm window's pixels once they show the VGA's brown (or at the
  // end of the wait).
  window_dump wait_for_brown() const {
    window_dump d;
    EXPECT_TRUE(wait_for([&] {
      d = pixels();
      return std::find(d.pixels.begin(), d.pixels.end(), 0xAA5500) !=
             d.pixels.end();
    })) << "no VGA brown";
    return d;
  }

  // The xterm window's pixels (empty when they cannot be read).
  window_dump pixels() const {
    std::string out, err;
    setenv("DISPLAY", display_.c_str(), 1);
    window_dump d;
    std::string id;
    if (run_command({"xdotool", "search", "--pid", std::to_string(process_)},
                    &id, &err) == 0 &&
        run_command({"xwd", "-silent", "-id", id.substr(0, id.find('\n'))},
                    &out, &err) == 0)
      parse_xwd(out, d);
    return d;
  }

  int pid(const std::string& name) const {
    return std::atoi(read_all(file(name)).c_str());
  }

  // Keys as typed on the keyboard, into the window under the pointer.
  void xdotool(const std::vector<std::string>& what) const {
    std::vector<std::string> argv = {"xdotool", "mousemove", "40", "40"};
    argv.insert(argv.end(), what.begin(), what.end());
    const pid_t p = spawn(argv, {"DISPLAY=" + display_});
    ASSERT_GT(p, 0);
    int status = 0;
    waitpid(p, &status, 0);
    ASSERT_EQ(status, 0);
  }

  // The program's terminal reaches size ("80x25").
  void expect_size_while_running(const std::string& size) const {
    std::string now;
    EXPECT_TRUE(wait_for([&] {
      now = terminal_size(pid("pid"));
      return now == size;
    })) << "the terminal is "
        << now;
  }
  // The program has ended with status, and the terminal is back at 80x24.
  void expect_back_at_80x24(int status) const {
    ASSERT_TRUE(wait_for([&] { return !read_all(file("status")).empty(); }))
        << "the program did not end";
    EXPECT_EQ(std::atoi(read_all(file("status")).c_str()), status);
    std::string now;
    EXPECT_TRUE(wait_for([&] {
      now = terminal_size(pid("shell"));
      return now == "80x24";
    })) << "the terminal stayed "
        << now;
  }

  std::string display_;
};

TEST_F(Xterm, GrowsForTheViewerAndShrinksAfterCtrlC) {
  start(qorview_path);
  if (HasFatalFailure()) return;
  expect_size_while_running("80x25");
  xdotool({"key", "ctrl+c"});
  expect_back_at_80x24(255);
}

TEST_F(Xterm, GrowsForTheViewerAndShrinksAfterSigterm) {
  start(qorview_path);
  if (HasFatalFailure()) return;
  expect_size_while_running("80x25");
  ASSERT_EQ(kill(pid("pid"), SIGTERM), 0);
  expect_back_at_80x24(128 + SIGTERM);
}

// The form filled in to its normal end: every answer typed ahead.
TEST_F(Xterm, GrowsForTheFormAndShrinksAfterItsEnd) {
  start(formgen_path);
  if (HasFatalFailure()) return;
  expect_size_while_running("80x25");
  xdotool({"type", "--delay", "20", "n"});
  for (int i = 0; i < 15; ++i) xdotool({"key", "Return"});
  expect_back_at_80x24(0);
  EXPECT_FALSE(read_all(work_ + "/QOR_REQ.FRM").empty());
}

// The 50-row form: grown to 50 rows at the switch, back at 80x24 after.
TEST_F(Xterm, GrowsTo50RowsAtTheSwitchAndShrinksAfter) {
  start(formgen_path);
  if (HasFatalFailure()) return;
  expect_size_while_running("80x25");
  xdotool({"type", "y"});
  xdotool({"key", "Return"});
  expect_size_while_running("80x50");
  xdotool({"key", "ctrl+c"});
  expect_back_at_80x24(255);
}

// The small program's row 7 in an xterm that answers the colour query:
// the PC's brown, grey and black as the VGA showed them, never xterm's own
// olive (205, 205, 0) nor its white background for the PC's black.
void expect_vga_colours(const window_dump& d) {
  std::map<uint32_t, std::size_t> count;
  for (uint32_t p : d.pixels) ++count[p];
  EXPECT_GT(count[0xAA5500], 0u) << "no VGA brown";
  EXPECT_GT(count[0xAAAAAA], 0u) << "no VGA grey";
  EXPECT_EQ(count[0xCDCD00], 0u) << "xterm's own brown";
  std::size_t most = 0;
  uint32_t commonest = 0;
  for (const auto& [p, n] : count)
    if (n > most) {
      most = n;
      commonest = p;
    }
  EXPECT_EQ(commonest, 0x000000u) << "the screen is the PC's black";
}

const std::string demo = QOR_TERM_DEMO;

TEST_F(Xterm, DirectColourWhereItWorks) {
  start(demo);
  if (HasFatalFailure()) return;
  expect_vga_colours(wait_for_brown());
  xdotool({"key", "q"});
  expect_back_at_80x24(0);
}

// xterm without direct colour answers the query with the nearest of its
// 256, and TERM=xterm has 8: its own 16 are set to the VGA's, and given
// back however the program ends.
struct palette_case {
  const char* what;
  bool by_signal;
  int status;
};

class XtermPalette : public Xterm,
                     public testing::WithParamInterface<palette_case> {};

TEST_P(XtermPalette, TheVgaColoursAreSetAndGivenBack) {
  // Colour 3's RGB as the terminal tells it, once the program has ended.
  std::ofstream(file("ask.py")) << R"(import os, select, sys, termios, tty
fd = sys.stdin.fileno()
old = termios.tcgetattr(fd)
tty.setraw(fd)
os.write(1, b"\033]4;3;?\033\\")
got = b""
while b"\\" not in got and select.select([fd], [], [], 2)[0]:
    got += os.read(fd, 100)
termios.tcsetattr(fd, termios.TCSADRAIN, old)
open(sys.argv[1], "w").write(got.decode()[6:])
)";
  const std::string ask = "python3 " + shell_quote(file("ask.py")) + " " +
                          shell_quote(file("colour3"));
  start(demo, {"normal", "visible", file("demo_pid")},
        {"XTerm*directColor: false"}, ask);
  if (HasFatalFailure()) return;
  expect_vga_colours(wait_for_brown());
  if (GetParam().by_signal)
    ASSERT_EQ(kill(pid("pid"), SIGTERM), 0);
  else
    xdotool({"key", "q"});
  expect_back_at_80x24(GetParam().status);
  ASSERT_TRUE(wait_for([&] { return !read_all(file("colour3")).empty(); }))
      << "xterm did not tell colour 3";
  EXPECT_EQ(read_all(file("colour3")).substr(0, 19), "rgb:cdcd/cdcd/0000\x1b")
      << "xterm's own colour 3 back";
}

INSTANTIATE_TEST_SUITE_P(WaysOut, XtermPalette,
                         testing::Values(palette_case{"normal_end", false, 0},
                                         palette_case{"sigterm", true,
                                                      128 + SIGTERM}),
                         [](const testing::TestParamInfo<palette_case>& p) {
                           return std::string(p.param.what);
                         });

}  // namespace
