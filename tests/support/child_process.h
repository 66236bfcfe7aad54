// A piece of a test run in a child process of its own: to give up root so
// that permission bits count, or to find out whether something blocks
// without blocking the test.
#pragma once

#include <grp.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

// The unprivileged user tests run as when they run as root.
inline constexpr uid_t nobody_uid = 65534;

struct child_outcome {
  // False when the child had not ended by the deadline (it is killed).
  bool ended = false;
  // The child's exit status; -1 when it was killed or died of a signal.
  int status = -1;
  // What the child handed back.
  std::string text;
};

// Runs body in a forked child (as nobody when unprivileged is asked for and
// the tests run as root); body's result is the exit status and what it
// writes to its string is handed back.
inline child_outcome run_in_child(
    const std::function<int(std::string&)>& body, bool unprivileged = false,
    std::chrono::milliseconds deadline = std::chrono::seconds(10)) {
  int fds[2];
  if (pipe(fds) != 0) return {};
  const pid_t pid = fork();
  if (pid < 0) return {};
  if (pid == 0) {
    close(fds[0]);
    if (unprivileged && geteuid() == 0 &&
        (setgroups(0, nullptr) != 0 || setgid(nobody_uid) != 0 ||
         setuid(nobody_uid) != 0))
      _exit(120);
    std::string text;
    const int status = body(text);
    for (std::size_t done = 0; done < text.size();) {
      const ssize_t n = write(fds[1], text.data() + done, text.size() - done);
      if (n <= 0) break;
      done += static_cast<std::size_t>(n);
    }
    _exit(status);
  }
  close(fds[1]);
  child_outcome out;
  int raw = 0;
  const auto end = std::chrono::steady_clock::now() + deadline;
  for (;;) {
    if (waitpid(pid, &raw, WNOHANG) == pid) {
      out.ended = true;
      break;
    }
    if (std::chrono::steady_clock::now() > end) {
      kill(pid, SIGKILL);
      waitpid(pid, &raw, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  if (out.ended && WIFEXITED(raw)) out.status = WEXITSTATUS(raw);
  char buf[512];
  for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;)
    out.text.append(buf, static_cast<std::size_t>(n));
  close(fds[0]);
  return out;
}
