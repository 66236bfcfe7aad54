#include "ansi/pager.h"

#include <algorithm>
#include <span>

#include "ansi/ansi.h"
#include "console/files.h"
#include "console/keys.h"
#include "console/screen.h"
#include "console/screen_helpers.h"

namespace {

// One file is shown at a time; its read buffer stays off the stack.
pc_file shown_file;

unsigned pacing_baud = 0;

// How far a paced display has got: bytes streamed and time waited. What is
// due follows from the byte count alone, so pauses and slow drawing never
// make the display hurry to catch up. The time is waited out a frame of
// 60 a second at a time (16 or 17 ms), so that keys act and the host draws
// the progress within a frame.
struct pace_clock {
  uint64_t bytes = 0;
  uint64_t waited_ms = 0;
  uint64_t frames = 0;

  uint64_t due_ms() const { return bytes * 10000 / pacing_baud; }
  // The next frame's length: frame n ends at n * 1000 / 60 ms.
  uint64_t frame_ms() const { return (frames + 1) * 50 / 3 - frames * 50 / 3; }

  // Waits while at least a frame is owed (at the end: while anything is),
  // stopping early when a key is waiting for the caller to act on.
  [[gnu::noinline]] void wait(bool to_end) {
    const uint64_t due = due_ms();
    while (due >= waited_ms + (to_end ? 1 : frame_ms())) {
      const uint64_t step = std::min(due - waited_ms, frame_ms());
      delay_millis(static_cast<unsigned>(step));
      waited_ms += step;
      ++frames;
      if (key_waiting()) return;
    }
  }
};

}  // namespace

void set_pacing(unsigned baud) { pacing_baud = baud; }

bool parse_baud(std::string_view text, unsigned& baud) {
  if (text.empty() || text.size() > 6) return false;
  unsigned v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + static_cast<unsigned>(c - '0');
  }
  if (v != 0 && (v < min_baud || v > max_baud)) return false;
  baud = v;
  return true;
}

namespace {

// Esc abandons; any other key pauses until the next one, which abandons if
// it is Esc. An extended key's scan code is that next key, so it does not
// pause. False when the display is abandoned.
bool keys_let_it_go_on() {
  return !(key_waiting() && (read_key() == key_esc || read_key() == key_esc));
}

// Streams f into the interpreter a byte at a time up to its end of text,
// with page stops and pacing. False when a key abandons it.
bool stream_paged(pc_file& f, uint8_t stop_row) {
  pace_clock pace;
  while (!at_end_of_text(f)) {
    const uint8_t b = read_byte(f);
    // A page ends when the cursor stands on stop_row and another byte is
    // due. A page draws faster than anyone types, so this is where keys
    // land: Esc abandons the rest, as it does during the display; any
    // other key turns the page. (cursor_row is never 0, so stop_row 0
    // never stops for pages.)
    if (cursor_row() == stop_row) {
      if (read_key() == key_esc) return false;
      clear_screen();
    }
    ansi_put(b);
    if (pacing_baud != 0) [[unlikely]] {
      ++pace.bytes;
      pace.wait(false);
    }
    if (!keys_let_it_go_on()) return false;
  }
  // The last bytes' time, short of a frame.
  if (pacing_baud != 0) pace.wait(true);
  return true;
}

// The same without page stops or pacing, as much at a time as the buffer
// holds. With a keyboard, the keys are polled as after every byte: a block
// ends where a poll could find a key (the host says how far that is) or
// at a bell. False when a key abandons it.
template <bool keyboard>
bool stream_blocks(pc_file& f) {
  const turning_scrolls scrolls;
  for (;;) {
    std::size_t most = sizeof f.buf;
    if constexpr (keyboard) most = quiet_polls(most - 1) + 1;
    const std::span<const uint8_t> text = text_ahead(f, most);
    if (text.empty()) return true;
    const std::size_t taken = ansi_write(text);
    take_text(f, taken);
    if constexpr (keyboard) {
      skip_polls(taken - 1);
      if (!keys_let_it_go_on()) return false;
    }
  }
}

}  // namespace

uint8_t page_open_file(pc_file& f, uint8_t stop_row) {
  text_attr = 0;
  clear_screen();
  if (stop_row != 0 || pacing_baud != 0)
    stream_paged(f, stop_row);
  else
    stream_blocks<true>(f);
  return read_key();
}

void draw_open_file(pc_file& f) {
  text_attr = 0;
  clear_screen();
  stream_blocks<false>(f);
}

void page_file(std::string_view file_name, uint8_t stop_row) {
  pc_file& f = shown_file;
  // A display the program's end cut short (on a host that lives on, as in
  // tests) left its file open.
  if (is_open(f)) try_close(f);
  open_read(f, file_name);
  page_open_file(f, stop_row);
  close_file(f);
}
