// qorview: the pack viewer. Runs on the terminal or in a window of its own,
// in the pack folder named on the command line or in the current directory.
#include <cstring>

#include "ansi/pager.h"
#include "console/launch/launch.h"
#include "viewer/startup.h"

namespace {

constexpr folder_program qorview = {
    "qorview",
    "usage: qorview [--window | --terminal] [--scale N]\n"
    "               [-b BAUD | --baud BAUD] [DIR]\n"
    "       qorview --help | --version\n",
    "Shows the art pack in DIR (default: the current directory): its\n"
    "documents, the artists' files, 25 or 50 rows (saved in\n"
    "QORVIEW.CFG). F1 in the menus shows help; Esc and then y ends the\n"
    "viewer. -b paces documents and art at BAUD/10 bytes a second, as\n"
    "a modem of BAUD (300 to 115200; 0: no pacing) delivered them."};

// -b BAUD, --baud BAUD.
int take_baud(int argc, char** argv, int i, void* baud) {
  if (std::strcmp(argv[i], "-b") != 0 && std::strcmp(argv[i], "--baud") != 0)
    return 0;
  if (i + 1 == argc || !parse_baud(argv[i + 1], *static_cast<unsigned*>(baud)))
    return -1;
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  folder_command_line line;
  unsigned baud = 0;
  const int status =
      read_folder_command_line(argc, argv, qorview, line, take_baud, &baud);
  if (status >= 0) return status;
  set_pacing(baud);
  return run_in_folder(line, start_viewer);
}
