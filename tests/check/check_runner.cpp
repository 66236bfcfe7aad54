// The pack checker on its own, for the tests that run it as a process
// (as another user, or with its JSON read back by another parser).
// Usage: check_runner [--json] DIR
#include <cstring>
#include <iostream>

#include "art/check.h"

int main(int argc, char** argv) {
  check_format format = check_format::text;
  int i = 1;
  if (i < argc && std::strcmp(argv[i], "--json") == 0) {
    format = check_format::json;
    ++i;
  }
  if (i + 1 != argc) {
    std::cerr << "usage: check_runner [--json] DIR\n";
    return 2;
  }
  return check_pack(argv[i], format, std::cout, std::cerr);
}
