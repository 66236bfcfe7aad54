// Arbitrary bytes through the interpreter on a 25- or 50-row screen with an
// arbitrary window. The first five bytes choose the screen and window.
#include <cstddef>
#include <cstdint>

#include "ansi/ansi.h"
#include "ansi/ansi_state.h"
#include "console/screen.h"
#include "console/null_host.h"
#include "fuzz_support.h"

namespace {

const uint8_t* input;
std::size_t input_size;

using fuzz_support::check;

// The console's promises the interpreter must never break.
void check_invariants() {
  check(ansi_state.pending_seq.size() <= 50);
  check(console.win_left >= 1 && console.win_left <= console.win_right &&
        console.win_right <= screen_columns);
  check(console.win_top >= 1 && console.win_top <= console.win_bottom &&
        console.win_bottom <= console.rows);
  check(console.cur_x >= console.win_left &&
        console.cur_x <= console.win_right);
  check(console.cur_y >= console.win_top &&
        console.cur_y <= console.win_bottom);
  check(ansi_state.fg >= 0 && ansi_state.fg < 32);
  check(ansi_state.bg >= 0 && ansi_state.bg < 32);
}

void run() {
  const uint8_t* p = input;
  const int rows = (p[0] & 1) ? 50 : 25;
  set_text_mode(rows);
  const int top = 1 + p[1] % rows;
  const int bottom = top + p[2] % (rows - top + 1);
  const int left = 1 + p[3] % screen_columns;
  const int right = left + p[4] % (screen_columns - left + 1);
  set_window(left, top, right, bottom);
  for (std::size_t i = 5; i < input_size; ++i) {
    ansi_put(p[i]);
    check_invariants();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size < 5) return 0;
  input = data;
  input_size = size;
  reset_console();
  ansi_init();
  null_host h;
  check(run_program(h, run) == 0);
  return 0;
}
