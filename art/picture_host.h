// The host png, text and html draw on: no keys and no time. Delays and
// tones (a BEL's) take none, so a picture is made as fast as the file can
// be read.
#pragma once

#include "console/host.h"
#include "console/keys.h"

class picture_host final : public console_host {
 public:
  // Pictures never wait for a key; anything that asked would get Enter at
  // once rather than a wait for ever.
  uint8_t read_key() override { return key_enter; }
  bool key_waiting() override { return false; }
  void delay(unsigned) override {}
  void tone(unsigned) override {}
  void silence() override {}
  void beep() override {}
};
