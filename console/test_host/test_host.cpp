#include "console/test_host/test_host.h"

#include <cstring>

#include "console/screen.h"

uint8_t test_host::read_key() {
  ++key_reads;
  if (on_read_) on_read_(on_read_ctx_);
  if (next_ >= keys_.size()) end_program(keys_exhausted_status);
  return static_cast<uint8_t>(keys_[next_++]);
}

bool test_host::key_waiting() { return next_ < keys_.size(); }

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
