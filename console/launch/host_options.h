// Which host a program runs on, as its command line chose: the terminal it
// was started from, or a window of its own. Every full-screen program and
// qorart show take the same options for it.
#pragma once

#include <span>

#include "console/launch/command_line.h"

struct host_choice {
  enum class where { automatic, window, terminal };
  where host = where::automatic;
  int scale = 0;  // the window's whole factor; 0: the largest that fits
  // What the program works on, the window's title after the program's
  // name ("qorview - pack"): its folder or its file; nullptr: none.
  const char* subject = nullptr;
};

// --window, --terminal, --scale N.
extern const std::span<const command_option<host_choice>> host_options;

// The lines -h shows for them.
inline constexpr char host_options_help[] =
    "  --window     in a window of its own, as a VGA showed it (Alt+Enter:\n"
    "               full screen)\n"
    "  --terminal   in this terminal\n"
    "  --scale N    the window N times 720x400 (default: the largest that\n"
    "               fits)\n"
    "Started off a terminal (from a file manager) with a display at hand, it\n"
    "opens a window unless --terminal is given.\n";

// The host options into choice, for read_command_line.
inline option_part host_options_into(host_choice& choice) {
  return options_into(host_options, choice, host_options_help);
}
