// The ways a run in the window ends: the window closed (as a hang-up, files
// kept), a signal, the fatal I/O stop and Ctrl-Break with their messages
// after the window has gone, and no window at all. Also how a program
// chooses its host.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "console/files.h"
#include "console/host.h"
#include "console/launch/launch.h"
#include "console/screen.h"
#include "console/window/window_host.h"
#include "support/temp_dir.h"
#include "window_support.h"

namespace {

class WindowEnd : public testing::Test {
 protected:
  void SetUp() override {
    use_test_drivers((dir_.path() / "audio.raw").string());
    reset_console();
  }
  temp_dir dir_;
};

// Writes a line to a file and waits for keys with the file open.
void write_then_wait() {
  pc_file f;
  create_file(f, "KEPT.TXT");
  write_file(f, "written before the end\r\n");
  for (;;) read_key();
}

// Runs write_then_wait in a child of its own; returns its wait status.
// act runs in the parent once the child waits for a key (its file is
// there) and gets the child's pid.
template <typename Act>
int run_child(std::vector<std::vector<SDL_Event>> script, Act act) {
  const pid_t child = fork();
  if (child == 0) {
    scripted_probe probe(std::move(script));
    probe.at_wait = [](window_screen&, int) { return false; };
    _exit(run_in_window(write_then_wait, {1}));
  }
  act(child);
  int status = 0;
  waitpid(child, &status, 0);
  return status;
}

bool wait_for_file(const char* name) {
  for (int i = 0; i < 1000; ++i) {
    if (temp_dir::read(name).size() > 0) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

TEST_F(WindowEnd, ClosingTheWindowIsAHangUpAndTheFileIsKept) {
  const pid_t child = fork();
  if (child == 0) {
    // Closes the window the first time the program waits.
    scripted_probe probe({{window_event(SDL_WINDOWEVENT_CLOSE)}});
    _exit(run_in_window(write_then_wait, {1}));
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << WEXITSTATUS(status);
  EXPECT_EQ(WTERMSIG(status), SIGHUP);
  EXPECT_EQ(temp_dir::read("KEPT.TXT"), "written before the end\r\n");
}

TEST_F(WindowEnd, QuitFromTheWindowSystemIsAHangUpToo) {
  const pid_t child = fork();
  if (child == 0) {
    SDL_Event quit = {};
    quit.type = SDL_QUIT;
    scripted_probe probe({{quit}});
    _exit(run_in_window(write_then_wait, {1}));
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), SIGHUP);
}

class WindowSignal : public WindowEnd,
                     public testing::WithParamInterface<int> {};

TEST_P(WindowSignal, EndsTheProgramAsTheSignalWould) {
  const int sig = GetParam();
  const int status = run_child({}, [&](pid_t child) {
    ASSERT_TRUE(wait_for_file("KEPT.TXT"));
    kill(child, sig);
  });
  ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << WEXITSTATUS(status);
  EXPECT_EQ(WTERMSIG(status), sig);
  EXPECT_EQ(temp_dir::read("KEPT.TXT"), "written before the end\r\n");
}

INSTANTIATE_TEST_SUITE_P(Signals, WindowSignal,
                         testing::Values(SIGTERM, SIGHUP, SIGINT),
                         [](const testing::TestParamInfo<int>& p) {
                           return std::string(sigabbrev_np(p.param));
                         });

void fail_a_write() { fatal_io_stop(101, "write", "QOR_REQ.FRM"); }

TEST_F(WindowEnd, FatalStopPrintsItsMessageAfterTheWindow) {
  testing::internal::CaptureStdout();
  EXPECT_EQ(run_in_window(fail_a_write, {1}), 101);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "Runtime error 101 at write QOR_REQ.FRM.\n");
}

void nothing() {}

TEST_F(WindowEnd, NoVideoIsNoWindowAndTheProgramDoesNotRun) {
  setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
  static bool ran;
  ran = false;
  EXPECT_EQ(run_in_window([] { ran = true; }, {1}), no_window);
  EXPECT_FALSE(ran);
  EXPECT_STRNE(window_error(), "");
}

using where = host_choice::where;

// Runs run_on_host with stdin from /dev/null and the environment given;
// returns the status and what went to stderr.
std::pair<int, std::string> launch(host_choice::where host,
                                   const char* display) {
  const int saved_in = dup(STDIN_FILENO);
  const int null_in = open("/dev/null", O_RDONLY);
  dup2(null_in, STDIN_FILENO);
  close(null_in);
  unsetenv("WAYLAND_DISPLAY");
  if (display)
    setenv("DISPLAY", display, 1);
  else
    unsetenv("DISPLAY");
  testing::internal::CaptureStderr();
  testing::internal::CaptureStdout();
  const int status = run_on_host({host, 1}, nothing);
  testing::internal::GetCapturedStdout();
  std::string err = testing::internal::GetCapturedStderr();
  dup2(saved_in, STDIN_FILENO);
  close(saved_in);
  return {status, err};
}

TEST_F(WindowEnd, WindowWithoutADisplayIsRefused) {
  const auto [status, err] = launch(where::window, nullptr);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(err, std::string(program_invocation_short_name) +
                     ": no display for a window\n");
}

TEST_F(WindowEnd, WindowThatCannotOpenIsRefused) {
  setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
  const auto [status, err] = launch(where::window, ":99");
  EXPECT_EQ(status, 1);
  EXPECT_NE(err.find(": cannot open a window: "), std::string::npos) << err;
}

TEST_F(WindowEnd, OffATerminalWithADisplayAWindowOpens) {
  const auto [status, err] = launch(where::automatic, ":99");
  EXPECT_EQ(status, 0) << err;
  EXPECT_EQ(err, "");
}

TEST_F(WindowEnd, AutomaticWindowThatFailsFallsBackToTheTerminal) {
  setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
  const auto [status, err] = launch(where::automatic, ":99");
  // No terminal here either: the terminal host's refusal follows.
  EXPECT_EQ(status, 1);
  EXPECT_NE(err.find(": cannot open a window: "), std::string::npos) << err;
  EXPECT_NE(err.find(": needs a terminal"), std::string::npos) << err;
}

// SDL left to choose its driver where DISPLAY names no X server: it falls
// back to a driver that shows nothing, which is no window.
class NoRealDisplay : public WindowEnd {
 protected:
  void SetUp() override {
    WindowEnd::SetUp();
    unsetenv("SDL_VIDEODRIVER");
    setenv("DISPLAY", ":8917", 1);
    unsetenv("WAYLAND_DISPLAY");
    // Wayland's client library looks there and finds nothing, quietly.
    setenv("XDG_RUNTIME_DIR", dir_.path().c_str(), 1);
  }
};

TEST_F(NoRealDisplay, IsNoDisplayForAWindow) {
  static bool ran;
  ran = false;
  EXPECT_EQ(run_in_window([] { ran = true; }, {1}), no_window);
  EXPECT_FALSE(ran);
  EXPECT_EQ(why_no_window(), window_refusal::no_display);
  const auto [status, err] = launch(where::window, ":8917");
  EXPECT_EQ(status, 1);
  EXPECT_EQ(err, std::string(program_invocation_short_name) +
                     ": no display for a window\n");
}

TEST_F(NoRealDisplay, TheAutomaticChoiceTakesTheTerminal) {
  const auto [status, err] = launch(where::automatic, "no-such-host:5");
  // No terminal here either: the terminal host's refusal follows.
  EXPECT_EQ(status, 1);
  EXPECT_EQ(err, std::string(program_invocation_short_name) +
                     ": no display for a window\n" +
                     program_invocation_short_name +
                     ": needs a terminal as input and output\n");
}

TEST_F(NoRealDisplay, ADriverThatShowsNothingIsTakenWhenAskedFor) {
  setenv("SDL_VIDEODRIVER", "x11,offscreen", 1);
  EXPECT_EQ(run_in_window(nothing, {1}), 0) << window_error();
}

TEST_F(WindowEnd, WithoutADisplayTheTerminalIsChosen) {
  const auto [status, err] = launch(where::automatic, nullptr);
  EXPECT_EQ(status, 1);
  EXPECT_NE(err.find(": needs a terminal"), std::string::npos) << err;
  EXPECT_EQ(err.find("a window"), std::string::npos) << err;
}

}  // namespace
