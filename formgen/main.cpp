// formgen: fills in the group's ANSI request form and writes QOR_REQ.FRM.
#include <cstdio>
#include <cstring>

#include "console/launch.h"
#include "formgen/formgen.h"

int main(int argc, char** argv) {
  host_choice host;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0) {
      std::fputs(
          "usage: formgen [--window | --terminal] [--scale N]\n"
          "Asks whether the display shows 50 lines, reads the answers of the\n"
          "ANSI request form typed over the form, and writes them to\n"
          "QOR_REQ.FRM in the current directory.\n",
          stdout);
      std::fputs(host_options_help, stdout);
      return 0;
    }
    if (std::strcmp(argv[i], "--version") == 0) {
      std::printf("formgen %s\n", QOR_VERSION);
      return 0;
    }
    const int took = take_host_option(argc, argv, i, host);
    if (took < 0) return 2;
    if (took > 0) i += took - 1;
  }
  return run_on_host(host, formgen_entry);
}
