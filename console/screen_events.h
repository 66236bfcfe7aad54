// What a program may ask of its host beyond the PC's screen and keyboard:
// the mouse wheel as keys, and a screen shown with fewer rows than it has
// (a terminal smaller than the screen), told by a key when that changes.
// Nothing is asked unless a program asks; reset_console asks nothing.
#pragma once

enum host_event : unsigned {
  // Each notch of the wheel is a key: 0 and scan_wheel_up or
  // scan_wheel_down (keys.h).
  event_wheel = 1u << 0,
  // The program draws for rows_seen() rows: a terminal with fewer rows
  // shows those, with no notice, and a change of their count is a key, 0
  // and scan_rows_seen.
  event_rows_seen = 1u << 1,
};

// The events wanted from now on (host_event bits; 0: none).
void ask_host_events(unsigned events);
// The rows of the screen the user sees from the top: screen_rows(), or
// fewer on a smaller terminal once event_rows_seen is asked for.
int rows_seen();
