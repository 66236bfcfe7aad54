// The window's keyboard: SDL's key presses and typed text turned into PC
// bytes through the PC keyboard table, the terminal's table too.
#pragma once

#include "console/pc_keyboard.h"

struct SDL_Keysym;

class window_keyboard {
 public:
  // A key going down (or repeating). Returns true for Alt+Enter, the
  // window's own key for full screen, which the program never sees.
  bool key_down(const SDL_Keysym& key);
  // Text input, UTF-8, as SDL sends it after the key that typed it.
  void text(const char* utf8);

  pc_key_queue& queue() { return queue_; }

 private:
  pc_key_queue queue_;
  // The last key down was a character key with Ctrl or Alt, which gave
  // its PC bytes itself: the text SDL sends for it (Alt+x types "x" too) is
  // not typed again.
  bool taken_ = false;
};
