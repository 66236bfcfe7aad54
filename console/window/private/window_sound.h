// The speaker of the window host: a square_wave played on SDL's audio
// device. The device opens at the first sound and closes again once all is
// quiet, so that a program waiting for a key costs no CPU time on audio.
// Without an audio device the program is silent and nothing fails.
#pragma once

#include <cstdint>

#include "console/window/private/square_wave.h"

class window_sound {
 public:
  window_sound() = default;
  window_sound(const window_sound&) = delete;
  window_sound& operator=(const window_sound&) = delete;
  ~window_sound() { close(); }

  void tone(unsigned hz);
  void silence();
  void beep();

  // Closes the device once nothing has sounded for a while. Returns in how
  // many milliseconds to call again (a sound has only just ended), or 0:
  // closed, or a tone left on for as long as it takes.
  int close_when_quiet();
  void close();

  static constexpr int sample_rate = 44100;

 private:
  bool open();
  static void feed(void* self, uint8_t* stream, int bytes);

  square_wave wave_{sample_rate};
  uint32_t device_ = 0;
  bool unavailable_ = false;
};
