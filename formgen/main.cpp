// formgen: fills in the group's ANSI request form and writes QOR_REQ.FRM.
#include <cstdio>
#include <cstring>

#include "console/terminal/terminal_host.h"
#include "formgen/formgen.h"

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0) {
      std::fputs(
          "usage: formgen [--help | --version]\n"
          "Asks whether the display shows 50 lines, reads the answers of the\n"
          "ANSI request form typed over the form, and writes them to\n"
          "QOR_REQ.FRM in the current directory.\n",
          stdout);
      return 0;
    }
    if (std::strcmp(argv[i], "--version") == 0) {
      std::printf("formgen %s\n", QOR_VERSION);
      return 0;
    }
  }
  return run_in_terminal(formgen_entry);
}
