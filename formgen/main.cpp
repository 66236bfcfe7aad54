// formgen: fills in the group's ANSI request form and writes QOR_REQ.FRM.
// Runs on the terminal or in a window of its own.
#include <cstdio>
#include <cstring>

#include "console/launch.h"
#include "console/work_folder.h"
#include "formgen/formgen.h"

namespace {

constexpr const char* usage =
    "usage: formgen [--window | --terminal] [--scale N] [DIR]\n"
    "       formgen --help | --version\n";

}  // namespace

int main(int argc, char** argv) {
  const char* dir = nullptr;
  host_choice host;
  for (int i = 1; i < argc; ++i) {
    const char* arg = argv[i];
    if (std::strcmp(arg, "--help") == 0) {
      std::fputs(usage, stdout);
      std::puts(
          "Asks whether the display shows 50 lines, reads the answers of the\n"
          "ANSI request form typed over the form, and writes them to\n"
          "QOR_REQ.FRM in DIR (default: the current directory).");
      std::fputs(host_options_help, stdout);
      return 0;
    }
    if (std::strcmp(arg, "--version") == 0) {
      std::printf("formgen %s\n", QOR_VERSION);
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
  return run_on_host(host, formgen_entry);
}
