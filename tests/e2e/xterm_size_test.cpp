// A terminal that grows on request: xterm with window operations allowed,
// on an X server of its own. At 80x24 it grows to the 25 rows (or 50) the
// program needs and is back at 80x24 once the program has ended, whichever
// way it ended.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "program_e2e.h"
#include "support/temp_dir.h"
#include "x_server.h"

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

class XtermSize : public testing::Test {
 protected:
  void SetUp() override {
    server_ = std::make_unique<x_server>("1280x1024x24");
    if (server_->display().empty())
      GTEST_SKIP() << "the X server (Xvfb) cannot start here";
    display_ = server_->display();
    for (const char* tool : {"xterm", "xdotool"})
      ASSERT_EQ(run_command({"sh", "-c", std::string("command -v ") + tool},
                            nullptr, nullptr),
                0)
          << tool << " is not installed (scripts/check installs it)";
    dir_ = std::make_unique<temp_dir>();
    work_ = (dir_->path() / "pack").string();
    fs::copy(pack_path, work_, fs::copy_options::recursive);
  }

  void TearDown() override {
    end_process(xterm_);
    server_.reset();
    dir_.reset();
  }

  std::string file(const std::string& name) const {
    return (dir_->path() / name).string();
  }

  // program in an 80x24 xterm that may resize its window on request; the
  // shell around it stays after it has ended.
  void start(const std::string& program) {
    const std::string script =
        "cd " + shell_quote(work_) + " || exit 99; echo $$ > " +
        shell_quote(file("shell")) +
        "; sh -c 'echo $$ > \"$0\"; exec \"$1\"' " + shell_quote(file("pid")) +
        " " + shell_quote(program) + "; echo $? > " +
        shell_quote(file("status")) + "; exec sleep 600";
    xterm_ = spawn({"xterm", "-geometry", "80x24+0+0", "-xrm",
                    "XTerm*allowWindowOps: true", "-e", "sh", "-c", script},
                   {"DISPLAY=" + display_});
    ASSERT_GT(xterm_, 0) << "xterm cannot start";
    ASSERT_TRUE(wait_for([&] { return pid("pid") > 0 && pid("shell") > 0; }))
        << "the program never started";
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

  std::unique_ptr<x_server> server_;
  pid_t xterm_ = -1;
  std::string display_;
  std::unique_ptr<temp_dir> dir_;
  std::string work_;
};

TEST_F(XtermSize, GrowsForTheViewerAndShrinksAfterCtrlC) {
  start(qorview_path);
  if (HasFatalFailure()) return;
  expect_size_while_running("80x25");
  xdotool({"key", "ctrl+c"});
  expect_back_at_80x24(255);
}

TEST_F(XtermSize, GrowsForTheViewerAndShrinksAfterSigterm) {
  start(qorview_path);
  if (HasFatalFailure()) return;
  expect_size_while_running("80x25");
  ASSERT_EQ(kill(pid("pid"), SIGTERM), 0);
  expect_back_at_80x24(128 + SIGTERM);
}

// The form filled in to its normal end: every answer typed ahead.
TEST_F(XtermSize, GrowsForTheFormAndShrinksAfterItsEnd) {
  start(formgen_path);
  if (HasFatalFailure()) return;
  expect_size_while_running("80x25");
  xdotool({"type", "--delay", "20", "n"});
  for (int i = 0; i < 15; ++i) xdotool({"key", "Return"});
  expect_back_at_80x24(0);
  EXPECT_FALSE(read_all(work_ + "/QOR_REQ.FRM").empty());
}

// The 50-row form: grown to 50 rows at the switch, back at 80x24 after.
TEST_F(XtermSize, GrowsTo50RowsAtTheSwitchAndShrinksAfter) {
  start(formgen_path);
  if (HasFatalFailure()) return;
  expect_size_while_running("80x25");
  xdotool({"type", "y"});
  xdotool({"key", "Return"});
  expect_size_while_running("80x50");
  xdotool({"key", "ctrl+c"});
  expect_back_at_80x24(255);
}

}  // namespace
