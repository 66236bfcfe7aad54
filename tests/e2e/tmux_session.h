// A terminal for end-to-end tests: a detached tmux session on a private
// server, driven and read the way a user would see it. Each session runs
// one shell command in one pane; the pane stays after the command ends so
// its last screen and exit status can be read.
#pragma once

#include <chrono>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

struct tmux_options {
  int columns = 80;
  int rows = 25;
  // Environment of the pane, on top of what tmux gives it.
  std::vector<std::pair<std::string, std::string>> environment = {
      {"COLORTERM", "truecolor"}, {"ASAN_OPTIONS", "detect_leaks=0"}};
  // TERM inside the pane.
  std::string terminal = "screen";
};

// How long a wait may take before a test gives up: generous, so a loaded
// machine does not fail a test, and bounded, so a broken one cannot hang.
inline constexpr std::chrono::milliseconds tmux_wait{5000};

class tmux_session {
 public:
  // Starts the server and the session running shell_command (through sh).
  explicit tmux_session(const std::string& shell_command,
                        const tmux_options& options = {});
  ~tmux_session();
  tmux_session(const tmux_session&) = delete;
  tmux_session& operator=(const tmux_session&) = delete;

  // Whether tmux can be run at all here.
  static bool available();

  // Runs a tmux command on this session's server; returns its output.
  std::string tmux(const std::vector<std::string>& args,
                   int* status = nullptr) const;

  // Keys by tmux's names: "Up", "F1", "Escape", "C-c", "M-x", "Enter".
  void send_keys(std::initializer_list<std::string> keys) const;
  // Text typed as it is (UTF-8).
  void send_text(const std::string& text) const;

  // The pane's rows as text, one line each.
  std::string screen_text() const;
  // The same with the colours as SGR sequences (38;2;R;G;B for truecolor).
  std::string screen_with_colours() const;
  // Row n (1-based) of screen_text, "" past the end.
  std::string row(int n) const;

  // A tmux format for the pane ("#{cursor_x}" and the like).
  std::string pane_format(const std::string& format) const;
  bool cursor_visible() const;
  std::pair<int, int> cursor_position() const;  // 1-based column, row
  std::string current_command() const;

  // Polls until check holds or the timeout passes; returns whether it held.
  bool wait_until(const std::function<bool()>& check,
                  std::chrono::milliseconds timeout = tmux_wait) const;
  bool wait_for_text(const std::string& text,
                     std::chrono::milliseconds timeout = tmux_wait) const;
  bool wait_for_colours(const std::string& sgr,
                        std::chrono::milliseconds timeout = tmux_wait) const;
  // Waits for the pane's command to end.
  bool wait_for_exit(std::chrono::milliseconds timeout = tmux_wait) const;
  // The ended command's exit status (128 + the signal that ended it), -1
  // while it runs.
  int exit_status() const;

  void resize(int columns, int rows) const;

  // The pane, for tmux commands of a test's own ("-t" argument).
  const std::string& target() const { return target_; }

 private:
  std::string socket_;
  std::string target_;
};

// Runs argv (no shell) with stdin from /dev/null; returns the exit status
// and fills out and err with what it wrote.
int run_command(const std::vector<std::string>& argv, std::string* out,
                std::string* err);

// Quotes s for sh.
std::string shell_quote(const std::string& s);
