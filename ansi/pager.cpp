#include "ansi/pager.h"

#include <algorithm>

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

// Streams f into the interpreter up to its end of text. With a keyboard:
// page stops, pacing, and a key pauses or Esc abandons (false). Without,
// every byte goes straight through, as nobody can press one.
template <bool keyboard>
bool stream(pc_file& f, uint8_t stop_row) {
  // cursor_row is never 0, so stop_row 0 never stops for pages.
  const bool pages = keyboard && stop_row != 0;
  pace_clock pace;
  while (!at_end_of_text(f)) {
    const uint8_t b = read_byte(f);
    // A page ends when the cursor stands on stop_row and another byte is
    // due. A page draws faster than anyone types, so this is where keys
    // land: Esc abandons the rest, as it does during the display; any
    // other key turns the page.
    if (pages && cursor_row() == stop_row) {
      if (read_key() == key_esc) return false;
      clear_screen();
    }
    ansi_put(b);
    if constexpr (keyboard) {
      if (pacing_baud != 0) [[unlikely]] {
        ++pace.bytes;
        pace.wait(false);
      }
      // Esc abandons; any other key pauses until the next one, which
      // abandons if it is Esc. An extended key's scan code is that next
      // key, so it does not pause.
      if (key_waiting() && (read_key() == key_esc || read_key() == key_esc))
        return false;
    }
  }
  // The last bytes' time, short of a frame.
  if (keyboard && pacing_baud != 0) pace.wait(true);
  return true;
}

}  // namespace

uint8_t page_open_file(pc_file& f, uint8_t stop_row) {
  text_attr = 0;
  clear_screen();
  stream<true>(f, stop_row);
  return read_key();
}

void draw_open_file(pc_file& f) {
  text_attr = 0;
  clear_screen();
  stream<false>(f, 0);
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
