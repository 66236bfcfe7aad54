// formgen: fills in the group's ANSI request form and writes QOR_REQ.FRM
// in the folder named on the command line or in the current directory.
#include <cstdio>
#include <cstring>

#include "console/terminal/terminal_host.h"
#include "console/work_folder.h"
#include "formgen/formgen.h"

namespace {

constexpr const char* usage =
    "usage: formgen [DIR]\n"
    "       formgen --help | --version\n";

}  // namespace

int main(int argc, char** argv) {
  const char* dir = nullptr;
  for (int i = 1; i < argc; ++i) {
    const char* arg = argv[i];
    if (std::strcmp(arg, "--help") == 0) {
      std::fputs(usage, stdout);
      std::puts(
          "Asks whether the display shows 50 lines, reads the answers of the\n"
          "ANSI request form typed over the form, and writes them to\n"
          "QOR_REQ.FRM in DIR (default: the current directory).");
      return 0;
    }
    if (std::strcmp(arg, "--version") == 0) {
      std::printf("formgen %s\n", QOR_VERSION);
      return 0;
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
  return run_in_terminal(formgen_entry);
}
