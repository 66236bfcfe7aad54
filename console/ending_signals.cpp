#include "console/ending_signals.h"

#include <csignal>

bool ends_by_default(int sig) {
  switch (sig) {
    case SIGCHLD:
    case SIGCONT:
    case SIGURG:
    case SIGWINCH:
    case SIGSTOP:
    case SIGTSTP:
    case SIGTTIN:
    case SIGTTOU:
      return false;
    default:
      return true;
  }
}

void catch_ending_signals(void (*handler)(int)) {
  struct sigaction sa = {};
  sigemptyset(&sa.sa_mask);
  sa.sa_handler = handler;
  sa.sa_flags = SA_RESETHAND;
  for (int sig = 1; sig < NSIG; ++sig) {
    if (!ends_by_default(sig) || sig == SIGKILL) continue;
    struct sigaction before;
    if (sigaction(sig, nullptr, &before) != 0 || before.sa_handler == SIG_IGN)
      continue;
    sigaction(sig, &sa, nullptr);  // refused for the C library's own
  }
}
