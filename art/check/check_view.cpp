#include "art/check/check_view.h"

#include <string_view>

#include "ansi/ansi.h"
#include "ansi/ansi_state.h"
#include "console/files.h"
#include "console/keys.h"
#include "console/null_host.h"
#include "console/screen.h"
#include "console/screen_helpers.h"
#include "pack_rules/descriptions.h"

namespace {

// A SAUCE record (128 bytes) and up to 255 comment lines of 64 before it.
constexpr std::size_t tail_kept = 128 + 5 + 255 * 64;

struct watch {
  view_run* run;
  int64_t offset = 0;
  uint8_t byte = 0;
  long scrolls = 0;
  // The byte fed is the "D" of the first line's first ESC[250D.
  bool at_description_end = false;
};

// The event as it stands now, for the tally of its kind.
event_tally now(const watch& w) {
  event_tally t;
  t.offset = w.offset;
  t.byte = w.byte;
  t.row = cursor_row();
  t.column = cursor_column();
  t.window_top = console.win_top;
  t.window_bottom = console.win_bottom;
  t.attribute = text_attr;
  return t;
}

// Counts an event; the first of its kind is kept whole.
void count(event_tally& t, const event_tally& event) {
  const int n = t.count;
  if (n == 0) t = event;
  t.count = n + 1;
}

void tally(event_tally& t, const watch& w) { count(t, now(w)); }

void on_ansi_event(ansi_event e, void* context) {
  auto& w = *static_cast<watch*>(context);
  if (e == ansi_event::text_three_digits && w.at_description_end) return;
  tally(w.run->interpreter[static_cast<int>(e)], w);
  if (e == ansi_event::text_unknown_final)
    tally(w.run->unknown_finals[w.byte], w);
  if (e == ansi_event::text_not_a_sequence)
    tally(w.run->not_sequences[w.byte], w);
}

// Told as the top row leaves; the row that comes in at the bottom is blank
// in the attribute of now.
void on_scroll(const uint8_t*, void* context) {
  auto& w = *static_cast<watch*>(context);
  ++w.scrolls;
  if (text_attr & 0x70)
    tally(w.run->console[static_cast<int>(console_event::coloured_scroll)], w);
}

// Whether a byte is left to read, a byte 26 included: at_end_of_text has
// filled the buffer when one is.
bool byte_left(pc_file& f) {
  at_end_of_text(f);
  return f.pos < f.len;
}

// A character drawn straight away: no sequence is being collected, and it
// is neither ESC nor one of the control characters 7 to 13.
bool plain_character(uint8_t b) {
  return ansi_state.pending_seq.empty() && b != 27 && (b < 7 || b > 13);
}

void feed(pc_file& f, const view_place& place, watch& w) {
  view_run& run = *w.run;
  event_tally& last_cell =
      run.console[static_cast<int>(console_event::last_cell_scroll)];
  event_tally& line_end =
      run.console[static_cast<int>(console_event::full_row_line_end)];
  event_tally& bare_line_feed =
      run.console[static_cast<int>(console_event::bare_line_feed)];
  event_tally& home = run.console[static_cast<int>(console_event::home_byte)];
  event_tally& clear = run.console[static_cast<int>(console_event::clear_byte)];
  bool in_first_line = true;
  // Where a character in the last column left the cursor (column 1 of the
  // next row), while the cursor stays there.
  int wrap_x = 0, wrap_y = 0;
  // A character in the last cell scrolled the window at once; a terminal
  // would wait for the next character. It counts when something else
  // moves the cursor first, or the text ends.
  event_tally early_scroll;
  // A line feed that left the cursor off the left column: it counts when
  // the next character is drawn there, not when something moves the
  // cursor first (a carriage return after it, a position).
  event_tally stepped;
  while (!at_end_of_text(f)) {
    const uint8_t b = read_byte(f);
    // The pager's page stop: the key is not looked at, the window cleared.
    if (place.stop_row != 0 && cursor_row() == place.stop_row) clear_screen();
    w.at_description_end = false;
    if (in_first_line) {
      if (b == 13 || run.first_line.size() == 255) {
        in_first_line = false;
      } else {
        run.first_line.push_back(static_cast<char>(b));
        w.at_description_end =
            place.described &&
            run.first_line.find(description_end) ==
                run.first_line.size() - description_end.size();
      }
    }
    if (ansi_state.pending_seq.empty() && b == 27) run.unfinished_at = w.offset;
    const bool plain = plain_character(b);
    const bool at_edge = plain && console.cur_x == console.win_right;
    const bool after_wrap = ansi_state.pending_seq.empty() && b == 10 &&
                            console.cur_x == wrap_x && console.cur_y == wrap_y;
    const int x = console.cur_x, y = console.cur_y;
    const long scrolls = w.scrolls;
    w.byte = b;
    ansi_put(b);
    // A line feed on the bottom row moves the text, not the cursor.
    const bool moved =
        console.cur_x != x || console.cur_y != y || w.scrolls != scrolls;
    if (early_scroll.count > 0 && (plain || moved)) {
      if (!plain) count(last_cell, early_scroll);
      early_scroll.count = 0;
    }
    // Nothing has moved the cursor since the line feed, or it would be
    // forgotten: a character now is drawn where the line feed left it.
    if (stepped.count > 0 && (plain || moved)) {
      if (plain) count(bare_line_feed, stepped);
      stepped.count = 0;
    }
    if (b == 10 && console.cur_x != console.win_left) {
      stepped = now(w);
      stepped.count = 1;
    }
    if (b == 11) tally(home, w);
    if (b == 12) tally(clear, w);
    if (at_edge && w.scrolls != scrolls) {
      early_scroll = now(w);
      early_scroll.count = 1;
    }
    if (after_wrap) tally(line_end, w);
    if (at_edge) {
      wrap_x = console.cur_x;
      wrap_y = console.cur_y;
    } else if (moved) {
      wrap_x = wrap_y = 0;
    }
    ++w.offset;
  }
  if (early_scroll.count > 0) count(last_cell, early_scroll);
  run.shown_bytes = w.offset;
  if (ansi_state.pending_seq.empty()) run.unfinished_at = -1;
  run.end_mark = byte_left(f);
  if (!run.end_mark) return;
  read_byte(f);  // the mark
  while (byte_left(f)) {
    run.tail_end.push_back(static_cast<char>(read_byte(f)));
    ++run.tail_bytes;
    if (run.tail_end.size() >= 2 * tail_kept)
      run.tail_end.erase(0, run.tail_end.size() - tail_kept);
  }
  if (run.tail_end.size() > tail_kept)
    run.tail_end.erase(0, run.tail_end.size() - tail_kept);
}

}  // namespace

console_host& watching_host() {
  // A key read, which a watched view never makes, is Esc.
  static null_host host(key_esc);
  return host;
}

view_run run_view(std::string_view name, const view_place& place) {
  // One file at a time; its read buffer stays off the stack.
  static pc_file file;
  view_run run;
  run.open_error = try_open_read(file, name);
  if (run.open_error != io_ok) return run;

  set_text_mode(place.screen_rows);
  set_window(1, place.top, screen_columns, place.bottom);
  text_attr = 0;
  clear_screen();
  ansi_init();
  watch w{&run};
  set_ansi_observer(on_ansi_event, &w);
  set_scroll_observer(on_scroll, &w);
  const int status = run_program(watching_host(), [&] {
    feed(file, place, w);
    close_file(file);
  });
  set_ansi_observer(nullptr, nullptr);
  set_scroll_observer(nullptr, nullptr);
  if (status != 0) {
    run.stop_message = exit_message();
    if (is_open(file)) try_close(file);
  }
  return run;
}
