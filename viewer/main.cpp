// qorview: the pack viewer. Runs on the terminal or in a window of its own,
// in the pack folder named on the command line or in the current directory.
#include "ansi/pager.h"
#include "console/launch/launch.h"
#include "viewer/startup.h"

namespace {

constexpr command_usage qorview = {
    "qorview",
    "usage: qorview [--window | --terminal] [--scale N]\n"
    "               [-b BAUD | --baud BAUD] [DIR]\n"
    "       qorview -h | --help | --version\n",
    operands::folder,
    "Shows the art pack in DIR (default: the current directory): its\n"
    "documents, the artists' files, 25 or 50 rows (saved in\n"
    "QORVIEW.CFG). F1 in the menus shows help; Esc and then y ends the\n"
    "viewer. -b paces documents and art at BAUD/10 bytes a second, as\n"
    "a modem of BAUD (300 to 115200; 0: no pacing) delivered them.\n",
    "qorview " QOR_VERSION};

constexpr command_option<unsigned> options[] = {
    {"baud", 'b', "BAUD",
     [](unsigned& baud, const char* v) { return parse_baud(v, baud); }},
};

}  // namespace

int main(int argc, char** argv) {
  folder_command_line line;
  unsigned baud = 0;
  const int status = read_folder_command_line(qorview, argc, argv, line,
                                              options_into(options, baud));
  if (status != options_read) return status;
  set_pacing(baud);
  return run_in_folder(line, start_viewer);
}
