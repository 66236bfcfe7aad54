// qorview: the pack viewer. Runs on the terminal; takes no arguments but
// the two that every command answers.
#include <cstdio>
#include <cstring>

#include "console/terminal/terminal_host.h"
#include "viewer/startup.h"

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0) {
      std::puts(
          "usage: qorview\n"
          "Shows the art pack in the current directory: its documents, the\n"
          "artists' files, 25 or 50 rows (saved in QORVIEW.CFG). F1 in the\n"
          "menus shows help; Esc and then y ends the viewer.");
      return 0;
    }
    if (std::strcmp(argv[i], "--version") == 0) {
      std::puts("qorview " QOR_VERSION);
      return 0;
    }
  }
  return run_in_terminal(start_viewer);
}
