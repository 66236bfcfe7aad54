// A whole program (or a piece of one) run on the test host, with what the
// user had in front of them recorded at every key read: the screen, the
// window, the cursor, the rows, the cursor shape and the palette. Delays,
// tones and beeps are on the host.
//
// Keys come in two ways. Typed ahead, they are all queued before the run,
// as keys a user typed faster than the program reads (a file being shown
// then sees them waiting). Handed over, each is queued only when a read
// finds nothing queued, so a file being shown never sees a key that was
// meant for after it.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "console/host.h"
#include "console/screen.h"
#include "console/test_host/test_host.h"
#include "support/cells.h"

struct key_read_record {
  screen_copy screen;
  int rows;
  // Window and cursor in 1-based screen coordinates.
  int win_left, win_top, win_right, win_bottom;
  int cursor_x, cursor_y;
  uint8_t text_attr;
  uint8_t cursor_shape;
  std::array<uint8_t, 192> palette;  // registers 0..63, red, green, blue
  // Nothing was queued: the program waited here for the user.
  bool waited;
  // key_waiting calls before this read (the pager polls once a byte).
  unsigned long long polls;
};

// Keys typed ahead, all at once ("\0\x48" is Up).
struct typed_ahead {
  std::string keys;
};
// Keys handed over one at a time, each when the program waits.
struct handed_over {
  std::vector<std::string> keys;
};

class scenario {
 public:
  explicit scenario(typed_ahead keys);
  explicit scenario(handed_over keys = {});
  scenario(const scenario&) = delete;
  scenario& operator=(const scenario&) = delete;

  // Bytes queued before the program starts, on top of what is handed over.
  void type_ahead(const std::string& bytes) { host_.push_keys(bytes); }
  // Bytes typed while the program runs: key_waiting sees them once it was
  // asked after_polls times.
  void type_after(unsigned long long after_polls, std::string_view bytes) {
    host_.push_keys_after(after_polls, bytes);
  }

  // Runs body (anything callable) to its end; the exit status.
  template <typename F>
  int run(F body) {
    return run_program(host_, body);
  }

  // Every key read, in order.
  std::vector<key_read_record> reads;
  // The screens of the reads at which the program waited.
  std::vector<screen_copy> waits() const;
  // Called at each read once it is recorded, with its index.
  std::function<void(std::size_t)> at_read;

  test_host& host() { return host_; }

 private:
  void before_read();

  test_host host_;
  std::deque<std::string> handed_;
};

namespace keys {
inline const std::string up("\0\x48", 2);
inline const std::string down("\0\x50", 2);
inline const std::string left("\0\x4B", 2);
inline const std::string right("\0\x4D", 2);
inline const std::string f1("\0\x3B", 2);
inline const std::string enter = "\r";
inline const std::string esc = "\x1B";
}  // namespace keys
