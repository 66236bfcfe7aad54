#include "console/test_host/test_host.h"

#include <algorithm>
#include <cstring>

#include "console/screen.h"

uint8_t test_host::read_key() {
  ++key_reads;
  if (on_read_) on_read_(on_read_ctx_);
  if (next_ >= keys_.size()) end_program(keys_exhausted_status);
  return static_cast<uint8_t>(keys_[next_++]);
}

void test_host::push_keys_after(unsigned long long after_polls,
                                std::string_view keys) {
  keys_.append(keys);
  seen_after_.insert(seen_after_.end(), keys.size(), after_polls);
}

bool test_host::key_waiting() {
  ++polls;
  return next_ < keys_.size() && seen_after_[next_] <= polls;
}

std::size_t test_host::quiet_polls(std::size_t n) const {
  if (next_ == keys_.size()) return n;
  const unsigned long long seen_after = seen_after_[next_];
  return seen_after > polls ? std::min<std::size_t>(n, seen_after - polls - 1)
                            : 0;
}

void test_host::delay(unsigned ms) {
  now_ms += ms;
  delays.push_back(ms);
  std::array<uint8_t, 192> p;
  std::memcpy(p.data(), console.palette, p.size());
  palette_at_delay.push_back(p);
}

void test_host::tone(unsigned hz) { tones.push_back(hz); }
void test_host::silence() { ++silences; }
void test_host::beep() { ++beeps; }

int test_host::rows_seen() {
  return rows_shown > 0 && rows_shown < screen_rows() ? rows_shown
                                                      : screen_rows();
}
