// qorview: the pack viewer. Runs on the terminal or in a window of its own,
// in the pack folder named on the command line or in the current directory.
#include <cstdio>
#include <cstring>

#include "ansi/pager.h"
#include "console/launch.h"
#include "console/work_folder.h"
#include "viewer/startup.h"

namespace {

constexpr const char* usage =
    "usage: qorview [--window | --terminal] [--scale N]\n"
    "               [-b BAUD | --baud BAUD] [DIR]\n"
    "       qorview --help | --version\n";

}  // namespace

int main(int argc, char** argv) {
  const char* dir = nullptr;
  host_choice host;
  unsigned baud = 0;
  for (int i = 1; i < argc; ++i) {
    const char* arg = argv[i];
    if (std::strcmp(arg, "-b") == 0 || std::strcmp(arg, "--baud") == 0) {
      if (i + 1 == argc || !parse_baud(argv[++i], baud)) {
        std::fputs(usage, stderr);
        return 2;
      }
      continue;
    }
    if (std::strcmp(arg, "--help") == 0) {
      std::fputs(usage, stdout);
      std::puts(
          "Shows the art pack in DIR (default: the current directory): its\n"
          "documents, the artists' files, 25 or 50 rows (saved in\n"
          "QORVIEW.CFG). F1 in the menus shows help; Esc and then y ends the\n"
          "viewer. -b paces documents and art at BAUD/10 bytes a second, as\n"
          "a modem of BAUD (300 to 115200; 0: no pacing) delivered them.");
      std::fputs(host_options_help, stdout);
      return 0;
    }
    if (std::strcmp(arg, "--version") == 0) {
      std::puts("qorview " QOR_VERSION);
      return 0;
    }
    const int took = take_host_option(argc, argv, i, host);
    if (took < 0) return 2;
    if (took > 0) {
      i += took - 1;
      continue;
    }
    // One folder; anything else is a mistake (a folder whose name begins
    // with "-" is given as ./-name).
    if (arg[0] == '-' || dir != nullptr) {
      std::fputs(usage, stderr);
      return 2;
    }
    dir = arg;
  }
  if (dir != nullptr && enter_work_folder(dir) != 0) return 1;
  set_pacing(baud);
  return run_on_host(host, start_viewer);
}
