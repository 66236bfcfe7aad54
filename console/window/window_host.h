// The window host: the console in a window of its own, drawn in the PC's
// font at 720x400 (scaled by a whole factor), with blink and the speaker.
#pragma once

// The largest whole factor the 720x400 picture is scaled by.
inline constexpr int largest_scale = 16;

struct window_options {
  int scale = 0;  // 0: the largest whole factor that fits the display
  // The window's title, UTF-8 with nothing that acts; nullptr: the
  // program's name.
  const char* title = nullptr;
};

// What run_in_window returns when no window could be opened (before the
// program ran); why_no_window() and window_error() say why.
inline constexpr int no_window = -1;

// Runs entry in a window and returns the exit status for main. Closing the
// window ends the program at once, as a hang-up ends it on a terminal; so
// does the window going away under it (its X server ending, another client
// destroying it).
int run_in_window(void (*entry)(), const window_options& options);

enum class window_refusal {
  no_sdl,      // the SDL library is not installed
  no_display,  // SDL found nothing to show a window on
  failed,      // anything else: window_error()
};
window_refusal why_no_window();
const char* window_error();
