// Runs a piece of the viewer on the test host with keys handed over one at a
// time, only when the program waits for one, so that a file being shown
// never sees a key it was not meant to see. Every wait is recorded with a
// copy of the screen the user had in front of them.
#pragma once

#include <array>
#include <cstring>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "console/host.h"
#include "console/screen.h"
#include "console/test_host/test_host.h"

namespace view_test {

using screen_copy = std::array<uint8_t, cell_buffer_size>;

inline screen_copy current_screen() {
  screen_copy s;
  std::memcpy(s.data(), cell_buffer, s.size());
  return s;
}

inline uint8_t char_at(const screen_copy& s, int column, int row) {
  return s[((row - 1) * 80 + column - 1) * 2];
}
inline uint8_t attr_at(const screen_copy& s, int column, int row) {
  return s[((row - 1) * 80 + column - 1) * 2 + 1];
}
// Characters of columns first..last of a row.
inline std::string text_at(const screen_copy& s, int row, int first, int last) {
  std::string t;
  for (int c = first; c <= last; ++c)
    t.push_back(static_cast<char>(char_at(s, c, row)));
  return t;
}

class scenario {
 public:
  // Each key is handed over whole when a read finds nothing queued: an
  // extended key as "\0\x48", or several bytes that arrive together.
  explicit scenario(std::vector<std::string> keys = {}) {
    for (auto& k : keys) keys_.push_back(k);
    host_.on_key_read(&scenario::before_read, this);
  }
  // Bytes queued before the program starts: seen as already typed.
  void type_ahead(const std::string& bytes) { host_.push_keys(bytes); }

  int run(std::function<void()> body) {
    body_ = std::move(body);
    current_ = this;
    const int status = run_program(host_, [] { current_->body_(); });
    current_ = nullptr;
    return status;
  }

  // The screen at each wait for a key, in order.
  std::vector<screen_copy> waits;
  // Called at each wait, after the screen was recorded.
  std::function<void()> at_wait;
  test_host& host() { return host_; }

 private:
  // A read that finds a key already queued returns at once: only a read
  // that would block is a wait.
  static void before_read(void* self) {
    auto* s = static_cast<scenario*>(self);
    if (s->host_.keys_left() != 0) return;
    s->waits.push_back(current_screen());
    if (s->at_wait) s->at_wait();
    if (s->host_.keys_left() == 0 && !s->keys_.empty()) {
      s->host_.push_keys(s->keys_.front());
      s->keys_.pop_front();
    }
  }

  test_host host_;
  std::deque<std::string> keys_;
  std::function<void()> body_;
  static inline scenario* current_ = nullptr;
};

// "07" for 7: numbered names and lines.
inline std::string two_digits(int i) {
  return std::string(1, static_cast<char>('0' + i / 10 % 10)) +
         static_cast<char>('0' + i % 10);
}

// A screen that differs in every cell, standing for whatever was shown
// before a view opened.
inline void fill_with_pattern() {
  for (int i = 0; i < cell_buffer_size; ++i)
    cell_buffer[i] = static_cast<uint8_t>((i * 7 + 3) % 251);
}

}  // namespace view_test
