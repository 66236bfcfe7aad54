// The scripted host for tests: key bytes from a script, a virtual clock, and
// a record of delays, tones, beeps and palette changes.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "console/host.h"

class test_host : public console_host {
 public:
  explicit test_host(std::string_view keys = {}) { push_keys(keys); }

  // Adds key bytes to the end of the script. Extended keys are two bytes:
  // "\0\x48" is Up.
  void push_keys(std::string_view keys) { push_keys_after(0, keys); }
  // Adds key bytes typed while the program runs: key_waiting sees them only
  // once it was asked after_polls times in all (the pager asks once for every
  // byte it shows). A read takes them at once, typed yet or not.
  void push_keys_after(unsigned long long after_polls, std::string_view keys);
  std::size_t keys_left() const { return keys_.size() - next_; }

  uint8_t read_key() override;
  bool key_waiting() override;
  std::size_t quiet_polls(std::size_t n) const override;
  void skip_polls(std::size_t n) override { polls += n; }
  void delay(unsigned ms) override;
  void tone(unsigned hz) override;
  void silence() override;
  void beep() override;
  void ask_events(unsigned events) override { events_asked = events; }
  int rows_seen() override;

  // Runs f each time a key is read, before the read: a test looks at the
  // screen the program shows while it waits.
  void on_key_read(void (*f)(void* ctx), void* ctx) {
    on_read_ = f;
    on_read_ctx_ = ctx;
  }

  // Virtual clock in milliseconds: only delays advance it.
  unsigned long long now_ms = 0;
  std::vector<unsigned> delays;  // every delay_millis, in order
  // Colour registers 0..63 (red, green, blue each) as they stood at each
  // delay: a fade's steps as the user saw them.
  std::vector<std::array<uint8_t, 192>> palette_at_delay;
  std::vector<unsigned> tones;  // every tone, in order
  int silences = 0;
  int beeps = 0;
  int key_reads = 0;
  // The host_event bits the program asked for last, and the rows the user
  // is to see (0: all the screen's).
  unsigned events_asked = 0;
  int rows_shown = 0;
  unsigned long long polls = 0;  // key_waiting calls
  // When the script runs out, read_key ends the program with this status
  // (a test that expects more keys sees it as the exit status).
  static constexpr int keys_exhausted_status = 254;

 private:
  std::string keys_;
  // For each byte of keys_, the polls after which key_waiting sees it.
  std::vector<unsigned long long> seen_after_;
  std::size_t next_ = 0;
  void (*on_read_)(void*) = nullptr;
  void* on_read_ctx_ = nullptr;
};
