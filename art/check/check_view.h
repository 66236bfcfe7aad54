// One file run through the real interpreter as a view of the viewer shows
// it, on a console that watches what happens: sequences drawn as text,
// cursor moves held at the edges, erases that change the window, writes that
// scroll the screen, rows skipped by a line end after a full row, line feeds
// without a carriage return, clears and homes by control byte. Every event
// is placed by the offset of the byte being fed.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "ansi/ansi_observer.h"

class console_host;

struct view_place {
  int screen_rows;   // 25 or 50
  int top, bottom;   // rows of the output window
  uint8_t stop_row;  // page stop within the window; 0 for none
  // Whether the first line may carry a description, whose closing
  // ESC[250D is drawn as text by design and so is no finding.
  bool described;
};

// The gallery: the whole screen, no page stops.
constexpr view_place gallery_view(int rows) { return {rows, 1, rows, 0, true}; }
// A document: rows 5 to R-3, a page stop on the window's last row.
constexpr view_place document_view(int rows) {
  return {rows, 5, rows - 3, static_cast<uint8_t>(rows - 7), false};
}

// Events of the console that the interpreter does not tell.
enum class console_event : uint8_t {
  last_cell_scroll,   // a character (not a line end) scrolled the window
  full_row_line_end,  // a line feed right after a wrap at the right edge
  // A line feed that left the cursor off the left column, where the next
  // character is drawn: no carriage return came between.
  bare_line_feed,
  clear_byte,  // byte 12, which clears the window
  home_byte,   // byte 11, which homes the cursor
  // A row scrolled in at the bottom in a background other than black: a
  // wrap or a tab, unlike a line feed, keeps the current colours.
  coloured_scroll,
};

inline constexpr int ansi_event_count =
    static_cast<int>(ansi_event::window_changed) + 1;
inline constexpr int console_event_count =
    static_cast<int>(console_event::coloured_scroll) + 1;

struct event_tally {
  int count = 0;
  // Of the first: the byte's offset, the byte, the cursor (row and column
  // in the window), the window's rows and the text attribute as the event
  // left them.
  int64_t offset = -1;
  uint8_t byte = 0;
  int row = 0, column = 0;
  int window_top = 0, window_bottom = 0;
  uint8_t attribute = 0;
};

struct view_run {
  // try_open_read's error number; 0 when the file opened.
  int open_error = 0;
  // The fatal stop's message when reading failed part way ("" otherwise).
  std::string stop_message;
  // Bytes fed to the interpreter: all those before the first byte 26.
  int64_t shown_bytes = 0;
  // Whether a byte 26 (at offset shown_bytes) ends the text, and how many
  // bytes follow it.
  bool end_mark = false;
  int64_t tail_bytes = 0;
  // The last bytes of the file after the mark, enough for a SAUCE record
  // and its comments.
  std::string tail_end;
  // The bytes before the first CR, at most 255: what the description is
  // taken from.
  std::string first_line;
  // Where a sequence still unfinished at the end of the text began; -1
  // when none is.
  int64_t unfinished_at = -1;
  std::array<event_tally, ansi_event_count> interpreter{};
  std::array<event_tally, console_event_count> console{};
  // The sequences given up at a byte they cannot hold, a tally for each
  // such byte: ESC[?7h and ESC[1M are different findings, as are ESC M
  // and ESC 7.
  std::map<uint8_t, event_tally> unknown_finals;  // text_unknown_final
  std::map<uint8_t, event_tally> not_sequences;   // text_not_a_sequence

  const event_tally& operator[](ansi_event e) const {
    return interpreter[static_cast<int>(e)];
  }
  const event_tally& operator[](console_event e) const {
    return console[static_cast<int>(e)];
  }
};

// A host with no keys and no time, for running the viewer's own code while
// only watching it.
console_host& watching_host();

// Opens the file of that name in the current directory as the pager does
// and feeds it from a freshly initialised interpreter on a cleared screen
// of place's rows. Failures are reported in the result, never thrown.
view_run run_view(std::string_view name, const view_place& place);
