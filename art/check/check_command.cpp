// qorart check [--json] [DIR]: what the viewer will do with each file of a
// pack, one line a finding (or one JSON document).
#include <iostream>
#include <string_view>

#include "art/check/check.h"
#include "art/commands.h"
#include "art/options.h"

const char check_usage[] = "check [--json] [DIR]";

int check_command(int argc, char** argv) {
  check_format format = check_format::text;
  const char* dir = nullptr;
  bool options_end = false;
  for (int i = 0; i < argc; ++i) {
    const std::string_view a = argv[i];
    if (!options_end && a == "--") {
      options_end = true;
    } else if (!options_end && a == "--help") {
      print_usage(stdout, check_usage);
      return 0;
    } else if (!options_end && a == "--json") {
      format = check_format::json;
    } else if (!options_end && a.size() > 1 && a[0] == '-') {
      std::cerr << "qorart: unknown option " << a << '\n';
      print_usage(stderr, check_usage);
      return 2;
    } else if (dir) {
      std::cerr << "qorart: one DIR only\n";
      print_usage(stderr, check_usage);
      return 2;
    } else {
      dir = argv[i];
    }
  }
  const int status = check_pack(dir ? dir : ".", format, std::cout, std::cerr);
  std::cout.flush();
  if (!std::cout) {
    report("standard output", "write error");
    return 2;
  }
  return status;
}
