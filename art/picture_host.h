// The host png, text and html draw on: no keys and no time. A wait for a
// key ends at once, delays and tones (a BEL's) take no time, so a picture
// is made as fast as the file can be read.
#pragma once

#include "console/host.h"
#include "console/keys.h"

class picture_host final : public console_host {
 public:
  // The pager's wait at the end of a file is the only read: it is over.
  uint8_t read_key() override { return key_enter; }
  bool key_waiting() override { return false; }
  void delay(unsigned) override {}
  void tone(unsigned) override {}
  void silence() override {}
  void beep() override {}
};
