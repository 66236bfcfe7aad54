// For tests and benchmarks: the window host tells a probe what it shows
// and when it waits. Unset, it costs nothing.
#pragma once

#include <cstdint>

#include "console/window/private/vga_blink.h"

class window_screen;

class window_probe {
 public:
  virtual ~window_probe() = default;
  // Something was sent to the window (screen.surface() holds it).
  virtual void frame_sent(const window_screen&, blink_phase) {}
  // read_key found no key and is about to wait for one (again after each
  // wake-up). Events pushed here are handled before it waits.
  virtual void waiting_for_key(window_screen&) {}
};

void set_window_probe(window_probe* probe);
