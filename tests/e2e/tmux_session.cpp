/*
 * Drives a detached tmux server through its command line, so that a test can type into a program
 * and read back what its terminal shows. Each session method builds tmux arguments and passes them
 * to tmux(), which adds the private socket and runs them through run_command(). Nothing read from
 * the pane is cached: each query starts a new tmux process, and the waits repeat such queries
 * until they hold or time runs out. The constructor must have started the server before the other
 * calls can find a pane, and the destructor ends it.
 */
#include "tmux_session.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <thread>

// Returns 128 plus the signal for a child ended by one, so SIGKILL gives 137, and -1 when a pipe,
// the fork or the wait fails. Output is appended to out and err, so what they held before stays; a
// null one has its output read and dropped. argv must not be empty.
int run_command(const std::vector<std::string>& argv, std::string* out,
                std::string* err) {
  int out_pipe[2], err_pipe[2];
  if (pipe2(out_pipe, O_CLOEXEC) != 0) return -1;
  if (pipe2(err_pipe, O_CLOEXEC) != 0) {
    close(out_pipe[0]);
    close(out_pipe[1]);
    return -1;
  }
  // Built before the fork, and pointing into argv's own strings; execvp needs the closing null.
  std::vector<char*> args;
  for (const std::string& a : argv)
    args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    const int null = open("/dev/null", O_RDONLY);
    dup2(null, 0);
    // The copies made by dup2 lack the close-on-exec flag, so only they outlive the exec, not the
    // pipe ends themselves.
    dup2(out_pipe[1], 1);
    dup2(err_pipe[1], 2);
    execvp(args[0], args.data());
    // Reached only when exec fails. 127 is the shell's status for a command not found, and _exit
    // leaves the parent's copied stdio buffers unflushed.
    _exit(127);
  }
  // While the parent held a write end open, read would never report end of file and the loop below
  // would not finish.
  close(out_pipe[1]);
  close(err_pipe[1]);
  // Both pipes are served together: reading one to its end first could deadlock with a child
  // blocked on the other, full one.
  pollfd fds[2] = {{out_pipe[0], POLLIN, 0}, {err_pipe[0], POLLIN, 0}};
  std::string* sinks[2] = {out, err};
  int open_fds = 2;
  while (open_fds > 0) {
    if (poll(fds, 2, -1) < 0) continue;
    for (int i = 0; i < 2; ++i) {
      // Any event counts, not just POLLIN, because a hang-up without data must still reach the
      // read that returns 0 and closes the pipe.
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      char buf[4096];
      const ssize_t n = read(fds[i].fd, buf, sizeof buf);
      if (n > 0) {
        if (sinks[i]) sinks[i]->append(buf, static_cast<std::size_t>(n));
      } else {
        close(fds[i].fd);
        // poll skips negative descriptors, so a finished pipe drops out.
        fds[i].fd = -1;
        --open_fds;
      }
    }
  }
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) < 0) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// A single quote can't stand inside single quotes, so each one closes the string, adds an escaped
// quote and reopens it: it's becomes 'it'\''s'. An empty string becomes '', still one word.
std::string shell_quote(const std::string& s) {
  std::string q = "'";
  for (char c : s) {
    if (c == '\'')
      q += "'\\''";
    else
      q += c;
  }
  return q + "'";
}

bool tmux_session::available() {
  return run_command({"tmux", "-V"}, nullptr, nullptr) == 0;
}

tmux_session::tmux_session(const std::string& shell_command,
                           const tmux_options& options) {
  // With the process id, the counter gives each session its own socket, also between test
  // processes running at once.
  static std::atomic<int> sessions{0};
  socket_ =
      "qor-e2e-" + std::to_string(getpid()) + "-" + std::to_string(sessions++);
  target_ = "qor";
  // Options first, so that a command that ends at once still leaves its
  // pane (and no status line takes a row of the pane).
  std::vector<std::string> args = {"start-server",
                                   ";",
                                   "set-option",
                                   "-g",
                                   "remain-on-exit",
                                   "on",
                                   ";",
                                   "set-option",
                                   "-g",
                                   "status",
                                   "off",
                                   ";",
                                   "set-option",
                                   "-g",
                                   "default-terminal",
                                   options.terminal,
                                   ";",
                                   "new-session",
                                   "-d",
                                   "-s",
                                   target_,
                                   "-x",
                                   std::to_string(options.columns),
                                   "-y",
                                   std::to_string(options.rows)};
  // These belong to new-session, so they must come before the shell command that ends the list.
  for (const auto& [name, value] : options.environment) {
    args.push_back("-e");
    args.push_back(name + "=" + value);
  }
  args.push_back("exec sh -c " + shell_quote(shell_command));
  tmux(args);
}

tmux_session::~tmux_session() { tmux({"kill-server"}); }

std::string tmux_session::tmux(const std::vector<std::string>& args,
                               int* status) const {
  std::vector<std::string> argv = {"tmux",  "-u", "-L",
                                   socket_, "-f", "/dev/null"};
  argv.insert(argv.end(), args.begin(), args.end());
  std::string out;
  const int s = run_command(argv, &out, nullptr);
  if (status) *status = s;
  return out;
}

void tmux_session::send_keys(std::initializer_list<std::string> keys) const {
  std::vector<std::string> args = {"send-keys", "-t", target_};
  args.insert(args.end(), keys.begin(), keys.end());
  tmux(args);
}

// With -l tmux looks up no key names: "Enter" is typed as five letters.
void tmux_session::send_text(const std::string& text) const {
  tmux({"send-keys", "-t", target_, "-l", text});
}

std::string tmux_session::screen_text() const {
  return tmux({"capture-pane", "-p", "-t", target_});
}

std::string tmux_session::screen_with_colours() const {
  return tmux({"capture-pane", "-p", "-e", "-t", target_});
}

// Skips n - 1 newlines, so row 3 starts after the second.
std::string tmux_session::row(int n) const {
  const std::string s = screen_text();
  std::size_t at = 0;
  for (int i = 1; i < n; ++i) {
    at = s.find('\n', at);
    if (at == std::string::npos) return "";
    ++at;
  }
  const std::size_t end = s.find('\n', at);
  return s.substr(at, end == std::string::npos ? std::string::npos : end - at);
}

std::string tmux_session::pane_format(const std::string& format) const {
  std::string s = tmux({"display-message", "-p", "-t", target_, format});
  while (!s.empty() && s.back() == '\n') s.pop_back();
  return s;
}

bool tmux_session::cursor_visible() const {
  return pane_format("#{cursor_flag}") == "1";
}

std::pair<int, int> tmux_session::cursor_position() const {
  const std::string s = pane_format("#{cursor_x} #{cursor_y}");
  const std::size_t space = s.find(' ');
  if (space == std::string::npos) return {-1, -1};
  // tmux counts from 0: "4 1" becomes column 5, row 2.
  return {std::atoi(s.c_str()) + 1, std::atoi(s.c_str() + space + 1) + 1};
}

std::string tmux_session::current_command() const {
  return pane_format("#{pane_current_command}");
}

// The check runs before the clock is read, so even a zero timeout tries once. A slow check is not
// cut short.
bool tmux_session::wait_until(const std::function<bool()>& check,
                              std::chrono::milliseconds timeout) const {
  const auto end = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    if (check()) return true;
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

bool tmux_session::wait_for_text(const std::string& text,
                                 std::chrono::milliseconds timeout) const {
  return wait_until(
      [&] { return screen_text().find(text) != std::string::npos; }, timeout);
}

bool tmux_session::wait_for_colours(const std::string& sgr,
                                    std::chrono::milliseconds timeout) const {
  return wait_until(
      [&] { return screen_with_colours().find(sgr) != std::string::npos; },
      timeout);
}

namespace {

// Exit status of a process that has ended but is not reaped yet, from the
// kernel's record of it (the last field of /proc/PID/stat); -1 when none.
int zombie_status(int pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string stat((std::istreambuf_iterator<char>(in)), {});
  // The name in parentheses may itself hold spaces or parentheses, so the last one is sought; the
  // state letter is two places on.
  const std::size_t name_end = stat.rfind(')');
  if (name_end == std::string::npos || stat.size() < name_end + 3 ||
      stat[name_end + 2] != 'Z')
    return -1;
  const std::size_t last = stat.find_last_of(' ', stat.find_last_not_of(" \n"));
  // The field is in waitpid's form: 768 is exit status 3, and 9 is signal 9, returned as 137.
  const int w = std::atoi(stat.c_str() + last + 1);
  return WIFEXITED(w) ? WEXITSTATUS(w) : 128 + WTERMSIG(w);
}

}  // namespace

// The pane is dead as soon as its terminal closes; tmux learns the status
// once it has reaped the process, and now and then it misses the child's
// end altogether: then the status is read off the unreaped process.
bool tmux_session::wait_for_exit(std::chrono::milliseconds timeout) const {
  // A dead pane whose status can't be read yet also gives -1, so polling goes on until the status
  // is known.
  return wait_until([&] { return exit_status() >= 0; }, timeout);
}

int tmux_session::exit_status() const {
  const std::string s = pane_format(
      "#{pane_dead}:#{pane_pid}:#{pane_dead_status}:#{pane_dead_signal}");
  int dead = 0, pid = 0;
  char status[16] = "", signal[16] = "";
  // A scan set needs at least one digit, so an empty status stops the scan before the signal.
  // "1:4242:3:" gives 3; "1:4242::9" leaves both empty and is handled below as 137; "1:4242::"
  // falls through to the unreaped process.
  std::sscanf(s.c_str(), "%d:%d:%15[0-9]:%15[0-9]", &dead, &pid, status,
              signal);
  if (dead != 1) return -1;
  if (status[0]) return std::atoi(status);
  if (s.back() != ':') {
    // No status: the part after the last colon is the signal.
    return 128 + std::atoi(s.c_str() + s.rfind(':') + 1);
  }
  return zombie_status(pid);
}

void tmux_session::resize(int columns, int rows) const {
  tmux({"resize-window", "-t", target_, "-x", std::to_string(columns), "-y",
        std::to_string(rows)});
}
