// qorart check [--json] [DIR]: what the viewer will do with each file of a
// pack, one line a finding (or one JSON document).
#include <iostream>

#include "art/check/check.h"
#include "art/commands.h"

namespace {

int check(const art_options& o, host_runner) {
  const int status = check_pack(
      o.files.empty() ? "." : o.files[0],
      o.json ? check_format::json : check_format::text, std::cout, std::cerr);
  std::cout.flush();
  if (!std::cout) {
    report("standard output", "write error");
    return 2;
  }
  return status;
}

}  // namespace

const art_command check_command = {"check", "check [--json] [DIR]", option_json,
                                   operands::folder, check};
