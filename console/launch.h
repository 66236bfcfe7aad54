// Which host a program runs on: the terminal it was started from, or a
// window of its own. Every program takes the same options for it.
#pragma once

struct host_choice {
  enum class where { automatic, window, terminal };
  where host = where::automatic;
  int scale = 0;  // the window's whole factor; 0: the largest that fits
};

// Takes the host option at argv[i]: "--window", "--terminal", "--scale N"
// or "--scale=N". Returns how many arguments it took: 0 when argv[i] is
// none of these, -1 (after a line on stderr) when its value is wrong.
int take_host_option(int argc, char** argv, int i, host_choice& choice);

// The lines --help shows for them.
inline constexpr char host_options_help[] =
    "  --window     in a window of its own, as a VGA showed it (Alt+Enter:\n"
    "               full screen)\n"
    "  --terminal   in this terminal\n"
    "  --scale N    the window N times 720x400 (default: the largest that\n"
    "               fits)\n"
    "Started off a terminal (from a file manager) with a display at hand, it\n"
    "opens a window unless --terminal is given.\n";

// Runs entry on the chosen host: the exit status for main.
int run_on_host(const host_choice& choice, void (*entry)());
