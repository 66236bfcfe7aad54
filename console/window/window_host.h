// The window host: the console in a window of its own, drawn in the PC's
// font at 720x400 (scaled by a whole factor), with blink and the speaker.
#pragma once

// The largest whole factor the 720x400 picture is scaled by.
inline constexpr int largest_scale = 16;

struct window_options {
  int scale = 0;  // 0: the largest whole factor that fits the display
};

// What run_in_window returns when no window could be opened (before the
// program ran); window_error() says why.
inline constexpr int no_window = -1;

// Runs entry in a window and returns the exit status for main. Closing the
// window ends the program at once, as a hang-up ends it on a terminal.
int run_in_window(void (*entry)(), const window_options& options);
const char* window_error();
