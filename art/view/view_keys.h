// The keys of qorart view, as read_key gives them, and what each does.
#pragma once

#include <cstdint>

enum class view_key {
  none,  // a key the view does not use
  row_up,
  row_down,
  page_up,  // a screen less one row
  page_down,
  top,
  bottom,
  left,  // 8 columns on a picture wider than 80, else the file before
  right,
  next_file,
  previous_file,
  auto_scroll,  // on or off
  faster,
  slower,
  info,
  help,
  quit,
  wheel_up,  // three rows
  wheel_down,
  rows_seen,  // the terminal shows another number of rows
};

// The key read_key gave: its byte, and for a 0 the scan code after it.
view_key view_key_of(uint8_t byte, uint8_t scan);
