// The real programs in a real terminal: each test gets a fresh copy of the
// demo pack as the program's current directory and a tmux pane whose shell
// prints a line before the program, keeps the terminal settings from before
// and after it, reads what input is left over, and prints its exit status,
// so that every way out can be checked for what it gives back to the user.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "pane_screen.h"
#include "tmux_session.h"

inline const std::string qorview_path = QOR_QORVIEW;
inline const std::string formgen_path = QOR_FORMGEN;
inline const std::string qorart_path = QOR_QORART;
inline const std::string pack_path = QOR_PACK_DIR;

// The unprivileged user permission faults are tried as (root is never
// refused anything).
inline constexpr int nobody_id = 65534;

struct run_options {
  int columns = 80;
  int rows = 25;
  // Run as nobody when the tests run as root, so that permissions count.
  bool unprivileged = false;
  // Put before the program on its command line (strace and the like).
  std::string prefix;
  // After the program on its command line.
  std::vector<std::string> arguments;
  // Where the program starts; empty: the pack copy.
  std::string folder;
};

class ProgramE2E : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Starts program (a path) in the pack copy.
  void start(const std::string& program, const run_options& options = {});
  tmux_session& term() { return *session_; }

  // The screen once it holds still.
  pane_screen screen() const;
  // The screen once it has not changed for quiet (past a fade's steps).
  pane_screen settled_screen(std::chrono::milliseconds quiet) const;
  // Polls the screen until check holds; false after the bounded wait.
  bool wait_screen(const std::function<bool(const pane_screen&)>& check,
                   std::chrono::milliseconds timeout = tmux_wait) const;
  bool wait_text(const std::string& text,
                 std::chrono::milliseconds timeout = tmux_wait) const;
  bool wait_text_at(int column, int row, const std::string& text,
                    std::chrono::milliseconds timeout = tmux_wait) const;
  bool wait_attr_at(int column, int row, int attr,
                    std::chrono::milliseconds timeout = tmux_wait) const;
  void keys(std::initializer_list<std::string> k) { term().send_keys(k); }
  void type(const std::string& text) { term().send_text(text); }
  // Esc as a person types it: alone, so that the terminal's decoder does
  // not take it for the start of the next key's sequence.
  void escape();

  // The pid of the program (it replaced the shell that wrote it).
  int program_pid() const;
  // Waits for the program to end; its exit status, -1 if it did not end.
  // For ends that leave the terminal as it was (kill -9).
  int wait_for_end() const;
  // Whether the program still runs.
  bool program_running() const;

  // After the program ended: its status, the line it printed last (if
  // any), the normal screen back with the line from before, the terminal
  // settings as they were, the cursor shown, no mode left on, no input
  // left over. what_left names the way out for the messages.
  void expect_restored(int status, const std::string& message = "");

  // The pane's modes while a program runs: alternate screen on, the title
  // and clipboard untouched.
  void expect_modes_untouched(bool alternate) const;

  // Files of the pack copy.
  std::string path(const std::string& name) const { return work + "/" + name; }
  std::string read_file(const std::string& name) const;
  void write_file(const std::string& name, const std::string& bytes) const;
  // Hands the pack copy to the unprivileged user.
  void give_to_nobody() const;

  static bool running_as_root();
  // Whether a permission fault can be tried: not root, or root able to run
  // the program as nobody (setpriv).
  static bool permissions_count();
  // Whether a command can be run here at all.
  static bool have_command(const std::string& name);

  std::string dir;        // scratch of the test
  std::string work;       // the program's current directory
  std::string own_title;  // the pane title set before the program

 private:
  std::string capture() const;
  std::string scratch(const std::string& name) const;
  std::unique_ptr<tmux_session> session_;
};
