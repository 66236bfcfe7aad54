// Arbitrary bytes through the interpreter on a 25- or 50-row screen with an
// arbitrary window, a byte at a time and then in blocks, which must leave
// the same screen and state. The first five bytes choose the screen, the
// window and the blocks' size.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

#include "ansi/ansi.h"
#include "ansi/ansi_state.h"
#include "console/null_host.h"
#include "console/screen.h"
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

// What the bytes leave behind, to compare.
struct outcome {
  uint8_t cells[cell_buffer_size];
  int cur_x, cur_y, attr;
  int16_t saved_row, saved_col, fg, bg;
  bool attr_dirty, bold, blink, reverse;
  short_string pending;

  void take() {
    std::memcpy(cells, cell_buffer, sizeof cells);
    cur_x = console.cur_x;
    cur_y = console.cur_y;
    attr = console.attr;
    const ansi_state_record& s = ansi_state;
    saved_row = s.saved_row;
    saved_col = s.saved_col;
    fg = s.fg;
    bg = s.bg;
    attr_dirty = s.attr_dirty;
    bold = s.bold;
    blink = s.blink;
    reverse = s.reverse;
    pending = s.pending_seq;
  }
  bool operator==(const outcome& o) const {
    return std::memcmp(cells, o.cells, sizeof cells) == 0 && cur_x == o.cur_x &&
           cur_y == o.cur_y && attr == o.attr && saved_row == o.saved_row &&
           saved_col == o.saved_col && fg == o.fg && bg == o.bg &&
           attr_dirty == o.attr_dirty && bold == o.bold && blink == o.blink &&
           reverse == o.reverse && pending.view() == o.pending.view();
  }
};
outcome one_at_a_time, in_blocks;

void set_layout() {
  const uint8_t* p = input;
  const int rows = (p[0] & 1) ? 50 : 25;
  set_text_mode(rows);
  const int top = 1 + p[1] % rows;
  const int bottom = top + p[2] % (rows - top + 1);
  const int left = 1 + p[3] % screen_columns;
  const int right = left + p[4] % (screen_columns - left + 1);
  set_window(left, top, right, bottom);
}

void run() {
  set_layout();
  for (std::size_t i = 5; i < input_size; ++i) {
    ansi_put(input[i]);
    check_invariants();
  }
  one_at_a_time.take();
}

// Blocks of the size the first byte's other bits give (0: all at once),
// scrolls turning rows as the pager has them.
void run_in_blocks() {
  set_layout();
  const std::size_t block = input[0] >> 1 ? input[0] >> 1 : input_size;
  {
    const turning_scrolls scrolls;
    for (std::size_t at = 5; at < input_size; at += block) {
      std::span<const uint8_t> rest(input + at,
                                    std::min(block, input_size - at));
      while (!rest.empty()) rest = rest.subspan(ansi_write(rest));
    }
  }
  check_invariants();
  in_blocks.take();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size < 5) return 0;
  input = data;
  input_size = size;
  null_host h;
  reset_console();
  ansi_init();
  check(run_program(h, run) == 0);
  reset_console();
  ansi_init();
  check(run_program(h, run_in_blocks) == 0);
  check(in_blocks == one_at_a_time);
  return 0;
}
