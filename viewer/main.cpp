// qorview: the pack viewer. Runs on the terminal or in a window of its own.
#include <cstdio>
#include <cstring>

#include "console/launch.h"
#include "viewer/startup.h"

int main(int argc, char** argv) {
  host_choice host;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0) {
      std::fputs(
          "usage: qorview [--window | --terminal] [--scale N]\n"
          "Shows the art pack in the current directory: its documents, the\n"
          "artists' files, 25 or 50 rows (saved in QORVIEW.CFG). F1 in the\n"
          "menus shows help; Esc and then y ends the viewer.\n",
          stdout);
      std::fputs(host_options_help, stdout);
      return 0;
    }
    if (std::strcmp(argv[i], "--version") == 0) {
      std::puts("qorview " QOR_VERSION);
      return 0;
    }
    const int took = take_host_option(argc, argv, i, host);
    if (took < 0) return 2;
    if (took > 0) i += took - 1;
  }
  return run_on_host(host, start_viewer);
}
