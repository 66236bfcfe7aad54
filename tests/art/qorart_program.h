// The qorart program run as a user runs it, for the command-line tests:
// its status and what it wrote on standard output and standard error.
#pragma once

#include <string>
#include <vector>

#include "tmux_session.h"

namespace qorart_program {

struct result {
  int status;
  std::string out, err;
};

inline result qorart(std::vector<std::string> args) {
  args.insert(args.begin(), QOR_QORART);
  result r;
  r.status = run_command(args, &r.out, &r.err);
  return r;
}

inline bool is_png(const std::string& bytes) {
  return bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") == 0 &&
         bytes.size() > 8 + 25 + 12 &&
         bytes.compare(bytes.size() - 8, 4, "IEND") == 0;
}

}  // namespace qorart_program
