// formgen: fills in the group's ANSI request form and writes QOR_REQ.FRM.
// Runs on the terminal or in a window of its own.
#include "console/launch/launch.h"
#include "formgen/formgen.h"

namespace {

constexpr command_usage formgen = {
    "formgen",
    "usage: formgen [--window | --terminal] [--scale N] [DIR]\n"
    "       formgen -h | --help | --version\n",
    operands::folder,
    "Asks whether the display shows 50 lines, reads the answers of the\n"
    "ANSI request form typed over the form, and writes them to\n"
    "QOR_REQ.FRM in DIR (default: the current directory).\n",
    "formgen " QOR_VERSION};

}  // namespace

int main(int argc, char** argv) {
  folder_command_line line;
  const int status = read_folder_command_line(formgen, argc, argv, line);
  if (status != options_read) return status;
  return run_in_folder(line, formgen_entry);
}
