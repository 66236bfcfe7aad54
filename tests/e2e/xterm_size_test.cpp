// A terminal that grows on request: xterm with window operations allowed,
// on an X server of its own. At 80x24 it grows to the 25 rows (or 50) the
// program needs and is back at 80x24 once the program has ended, whichever
// way it ended.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "program_e2e.h"
#include "support/temp_dir.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// Starts argv with extra variables on top of this environment; -1 when it
// cannot be started.
pid_t spawn(const std::vector<std::string>& argv,
            const std::vector<std::string>& extra_env = {}) {
  std::vector<char*> args, env;
  for (const std::string& a : argv)
    args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  for (char** e = environ; *e; ++e) env.push_back(*e);
  for (const std::string& e : extra_env)
    env.push_back(const_cast<char*>(e.c_str()));
  env.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), env.data()) !=
      0)
    return -1;
  return pid;
}

void end_process(pid_t& pid) {
  if (pid <= 0) return;
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  pid = -1;
}

bool wait_for(const std::function<bool()>& check,
              std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  while (!check()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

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
    // An X server of its own, on the first free display.
    int display_pipe[2];
    ASSERT_EQ(pipe(display_pipe), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, display_pipe[0]);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const std::string fd = std::to_string(display_pipe[1]);
    std::vector<std::string> argv = {"Xvfb",      "-displayfd", fd,
                                     "-screen",   "0",          "1280x1024x24",
                                     "-nolisten", "tcp",        "-noreset"};
    std::vector<char*> args;
    for (std::string& a : argv) args.push_back(a.data());
    args.push_back(nullptr);
    const int spawned =
        posix_spawnp(&server_, "Xvfb", &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(display_pipe[1]);
    std::string display;
    if (spawned == 0) {
      pollfd p = {display_pipe[0], POLLIN, 0};
      char buf[16];
      while (display.find('\n') == std::string::npos &&
             poll(&p, 1, 10000) > 0) {
        const ssize_t n = read(display_pipe[0], buf, sizeof buf);
        if (n <= 0) break;
        display.append(buf, static_cast<std::size_t>(n));
      }
    } else {
      server_ = -1;
    }
    close(display_pipe[0]);
    if (display.find('\n') == std::string::npos)
      GTEST_SKIP() << "the X server (Xvfb) cannot start here";
    display_ = ":" + display.substr(0, display.find('\n'));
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
    end_process(server_);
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

  pid_t server_ = -1, xterm_ = -1;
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
