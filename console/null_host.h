// A host with no keys and no time: delays, tones and the bell cost
// nothing, and a key read gets one key at once rather than a wait for
// ever. What pictures, the pack checker, benchmarks and fuzz targets run
// the console on.
#pragma once

#include "console/host.h"
#include "console/keys.h"

class null_host final : public console_host {
 public:
  explicit null_host(uint8_t key = key_enter) : key_(key) {}
  uint8_t read_key() override { return key_; }
  bool key_waiting() override { return false; }
  std::size_t quiet_polls(std::size_t n) const override { return n; }
  void delay(unsigned) override {}
  void tone(unsigned) override {}
  void silence() override {}
  void beep() override {}

 private:
  uint8_t key_;
};
