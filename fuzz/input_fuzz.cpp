// Arbitrary terminal input through the key decoder, and the PC key bytes it
// yields through the form generator's line input: the path every typed
// answer takes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "console/host.h"
#include "console/screen.h"
#include "console/terminal/private/key_decoder.h"
#include "console/test_host/test_host.h"
#include "formgen/formgen.h"
#include "fuzz_support.h"

namespace {

using fuzz_support::check;

void read_lines() {
  move_cursor(1, 1);
  for (;;) {
    const short_string line = read_line();
    check(line.size() <= read_line_capacity);
    for (std::size_t i = 0; i < line.size(); ++i) check(line[i] >= 32);
    check(console.cur_y >= 1 && console.cur_y <= console.rows);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  static key_decoder decoder("xterm-256color");
  std::string keys;
  const char* p = reinterpret_cast<const char*>(data);
  while (size > 0) {
    const std::size_t taken = decoder.push(p, size);
    p += taken;
    size -= taken;
    if (decoder.decode()) decoder.decode_pending();
    while (decoder.has_key())
      keys.push_back(static_cast<char>(decoder.pop_key()));
    check(taken > 0 || decoder.free_space() < 2);
  }
  decoder.decode_pending();
  while (decoder.has_key())
    keys.push_back(static_cast<char>(decoder.pop_key()));

  reset_console();
  forget_previous_line();
  test_host host(keys);
  const int status = run_program(host, read_lines);
  // The script runs out, or a Ctrl-C in it stops the program.
  check(status == test_host::keys_exhausted_status || status == 255);
  return 0;
}
