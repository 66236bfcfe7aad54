// Signals, stops and limits from outside: every signal that ends the
// program gives the user's terminal back, a write that cannot be done is the
// fatal stop with its message, and after any stop, even one no program can
// catch, the program goes on in its own mode with its whole screen.
#include <signal.h>

#include <cstring>
#include <fstream>
#include <string>
#include <thread>

#include "program_e2e.h"

namespace {

class Signals : public ProgramE2E {
 protected:
  // qorview at its menu.
  void open_menu(const run_options& o = {}) {
    start(qorview_path, o);
    ASSERT_TRUE(wait_text_at(79, 11, "\u2500"));
    keys({"Space"});
    ASSERT_TRUE(wait_text_at(36, 24, "Press F1"));
  }

  // Still there, still reading keys, and ending as it should.
  void expect_going_on() {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    ASSERT_TRUE(program_running());
    keys({"Right"});
    ASSERT_TRUE(wait_attr_at(29, 2, 0x7F)) << term().screen_text();
    escape();
    ASSERT_TRUE(wait_text("Are you sure? (yes/no)"));
    keys({"y"});
    expect_restored(0);
  }
};

class EndingSignals : public Signals,
                      public testing::WithParamInterface<int> {};

TEST_P(EndingSignals, GiveTheTerminalBack) {
  open_menu();
  if (HasFatalFailure()) return;
  const int sig = GetParam();
  ASSERT_EQ(kill(program_pid(), sig), 0);
  expect_restored(128 + sig, strsignal(sig));
}

// Beyond the usual few: every other signal whose default action ends a
// process, the real-time ones included.
INSTANTIATE_TEST_SUITE_P(Others, EndingSignals,
                         testing::Values(SIGQUIT, SIGTRAP, SIGUSR1, SIGUSR2,
                                         SIGALRM, SIGSTKFLT, SIGXCPU, SIGVTALRM,
                                         SIGPROF, SIGIO, SIGPWR, SIGSYS,
                                         SIGRTMIN, SIGRTMIN + 7, SIGRTMAX),
                         [](const testing::TestParamInfo<int>& p) {
                           if (p.param >= SIGRTMIN)
                             return "RealTime" +
                                    std::to_string(p.param - SIGRTMIN);
                           return std::string(sigabbrev_np(p.param));
                         });

TEST_F(Signals, BrokenPipeAndFileSizeSignalsAreIgnored) {
  open_menu();
  if (HasFatalFailure()) return;
  ASSERT_EQ(kill(program_pid(), SIGPIPE), 0);
  ASSERT_EQ(kill(program_pid(), SIGXFSZ), 0);
  expect_going_on();
}

// A signal ignored when the program starts (as nohup leaves hang-ups) stays
// ignored.
TEST_F(Signals, ASignalIgnoredFromTheStartStaysIgnored) {
  run_options o;
  o.prefix = "sh -c 'trap \"\" USR1; exec \"$0\"' ";
  open_menu(o);
  if (HasFatalFailure()) return;
  ASSERT_EQ(kill(program_pid(), SIGUSR1), 0);
  expect_going_on();
}

// A file-size limit: the form's first write fails, and formgen stops with
// its runtime error on the user's screen.
TEST_F(Signals, AFileSizeLimitIsTheFatalStopWithItsMessage) {
  if (!have_command("prlimit")) GTEST_SKIP() << "prlimit is not installed";
  run_options o;
  o.prefix = "prlimit --fsize=0 ";
  start(formgen_path, o);
  ASSERT_TRUE(wait_text_at(20, 6, "Can you display 50 line ANSi?"));
  type("n");
  keys({"Enter"});
  expect_restored(101, "Runtime error 101 at write QOR_REQ.FRM.");
}

// The program in an interactive shell with job control, stopped by the
// signal no program can catch and brought back with fg.
class InteractiveShell : public ProgramE2E {
 protected:
  void SetUp() override {
    ProgramE2E::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    if (!have_command("bash")) GTEST_SKIP() << "bash is not installed";
    const std::string rc = dir + "/bashrc";
    std::ofstream(rc) << "PS1='prompt$ '\n";
    shell_ = std::make_unique<tmux_session>(
        "cd " + shell_quote(work) + " && exec bash --noprofile --rcfile " +
        shell_quote(rc) + " -i");
    ASSERT_TRUE(shell_->wait_for_text("prompt$"));
  }
  void TearDown() override {
    if (pid_ > 0) kill(pid_, SIGKILL);
    shell_.reset();
    ProgramE2E::TearDown();
  }

  pane_screen pane() const {
    return pane_screen::parse(shell_->tmux(
        {"capture-pane", "-p", "-e", "-N", "-t", shell_->target()}));
  }
  bool shows_at(int column, int row, const std::string& text) const {
    return shell_->wait_until([&] {
      return pane().text(column, row, static_cast<int>(text.size())) == text;
    });
  }
  // The program: the shell's one child.
  int find_program() const {
    const std::string shell = shell_->pane_format("#{pane_pid}");
    std::ifstream children("/proc/" + shell + "/task/" + shell + "/children");
    int pid = 0;
    children >> pid;
    return pid;
  }
  std::string tty_settings() const {
    std::string out;
    run_command({"stty", "-F", shell_->pane_format("#{pane_tty}"), "-a"}, &out,
                nullptr);
    return out;
  }

  std::unique_ptr<tmux_session> shell_;
  int pid_ = 0;
};

TEST_F(InteractiveShell, ProgramStoppedByStopSignalComesBackInItsMode) {
  shell_->send_text(shell_quote(qorview_path));
  shell_->send_keys({"Enter"});
  ASSERT_TRUE(shell_->wait_until([&] {
    return pane().text(79, 11, 1) == "\u2500";
  })) << shell_->screen_text();
  shell_->send_keys({"Space"});
  ASSERT_TRUE(shows_at(36, 24, "Press F1")) << shell_->screen_text();
  pid_ = find_program();
  ASSERT_GT(pid_, 0);
  const pane_screen before = pane();

  ASSERT_EQ(kill(pid_, SIGSTOP), 0);
  // The shell takes the terminal and writes over the program's screen.
  ASSERT_TRUE(shell_->wait_for_text("Stopped")) << shell_->screen_text();
  ASSERT_TRUE(shell_->wait_for_text("prompt$")) << shell_->screen_text();
  shell_->send_text("fg");
  shell_->send_keys({"Enter"});

  // The program's mode: keys one by one, unechoed, at once.
  std::string settings;
  EXPECT_TRUE(shell_->wait_until([&] {
    settings = tty_settings();
    return settings.find("-icanon") != std::string::npos &&
           settings.find("-echo ") != std::string::npos;
  })) << settings;
  // The whole screen again, nothing of the shell's left on it.
  ASSERT_TRUE(shell_->wait_until([&] {
    const pane_screen now = pane();
    for (int r = 1; r <= 25; ++r)
      for (int c = 1; c <= 80; ++c)
        if (now.at(c, r).glyph != before.at(c, r).glyph ||
            now.attr(c, r) != before.attr(c, r))
          return false;
    return true;
  })) << shell_->screen_text();
  EXPECT_EQ(shell_->pane_format("#{alternate_on}"), "1");
  shell_->send_keys({"Right"});
  ASSERT_TRUE(shell_->wait_until([&] { return pane().attr(29, 2) == 0x7F; }))
      << shell_->screen_text();
  shell_->send_keys({"Escape"});
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  ASSERT_TRUE(shell_->wait_for_text("Are you sure? (yes/no)"));
  shell_->send_keys({"y"});
  ASSERT_TRUE(shell_->wait_until([&] {
    return shell_->pane_format("#{alternate_on}") == "0" &&
           pane().contains("prompt$");
  })) << shell_->screen_text();
  // The shell has its terminal back.
  shell_->send_text("echo shell-$((20+3))");
  shell_->send_keys({"Enter"});
  EXPECT_TRUE(shell_->wait_for_text("shell-23")) << shell_->screen_text();
}

}  // namespace
