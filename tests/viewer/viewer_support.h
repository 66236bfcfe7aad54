// What the viewer's tests share: reading cells back, key names, and a
// whole run of the viewer on the test host with the screen recorded at
// every key read.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "console/host.h"
#include "console/screen.h"
#include "console/test_host/test_host.h"
#include "support/viewer_reset.h"
#include "viewer/config.h"
#include "viewer/exit.h"
#include "viewer/startup.h"

namespace keys {
inline const std::string up("\0\x48", 2);
inline const std::string down("\0\x50", 2);
inline const std::string left("\0\x4B", 2);
inline const std::string right("\0\x4D", 2);
inline const std::string f1("\0\x3B", 2);
inline const std::string enter = "\r";
inline const std::string esc = "\x1B";
}  // namespace keys

inline uint8_t char_at(int column, int row) {
  return cell_buffer[((row - 1) * 80 + column - 1) * 2];
}
inline uint8_t attr_at(int column, int row) {
  return cell_buffer[((row - 1) * 80 + column - 1) * 2 + 1];
}
inline std::string text_at(int column, int row, std::size_t length) {
  std::string s;
  for (std::size_t i = 0; i < length; ++i)
    s.push_back(static_cast<char>(char_at(column + static_cast<int>(i), row)));
  return s;
}
// True when every cell of the rows is a space in attr.
inline bool rows_blank(int from, int to, uint8_t attr) {
  for (int y = from; y <= to; ++y)
    for (int x = 1; x <= 80; ++x)
      if (char_at(x, y) != ' ' || attr_at(x, y) != attr) return false;
  return true;
}

using screen_copy = std::array<uint8_t, cell_buffer_size>;

inline screen_copy copy_screen() {
  screen_copy s;
  std::memcpy(s.data(), cell_buffer, s.size());
  return s;
}

// Screen, rows and cursor shape as they stood when a key was read.
struct key_read_view {
  screen_copy screen;
  int rows;
  uint8_t cursor_shape;
  std::array<uint8_t, 192> palette;
};

// One run of the viewer: the intro key first, then the script; a script
// that runs out ends the run with test_host::keys_exhausted_status.
struct viewer_run {
  explicit viewer_run(std::string_view script) : host(script) {
    host.on_key_read(
        [](void* ctx) {
          auto* self = static_cast<viewer_run*>(ctx);
          key_read_view v;
          v.screen = copy_screen();
          v.rows = screen_rows();
          v.cursor_shape = console.cursor_shape;
          std::memcpy(v.palette.data(), console.palette, v.palette.size());
          self->views.push_back(v);
        },
        this);
    status = run_program(host, start_viewer);
  }
  test_host host;
  std::vector<key_read_view> views;
  int status = 0;
};

// A clean console and viewer, as a freshly started program finds them.
inline void fresh_start() {
  reset_console();
  reset_viewer();
}
