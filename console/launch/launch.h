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

// The command line of a program that works in a pack folder: --help,
// --version, the host options and one DIR, plus options of the program's
// own.
struct folder_program {
  const char* name;   // "qorview"
  const char* usage;  // the usage lines, for --help and mistakes
  const char* about;  // what --help says between usage and host options
};

// What the command line asked for.
struct folder_command_line {
  host_choice host;
  const char* dir = nullptr;
};

// Reads argv into line; own(argc, argv, i) takes an option of the
// program's own at argv[i] and returns how many arguments it took (0: not
// its own, -1: wrong). Returns -1 when the program is to run, else the
// status main returns (0 after --help or --version, 2 after a mistake).
int read_folder_command_line(int argc, char** argv,
                             const folder_program& program,
                             folder_command_line& line,
                             int (*own)(int argc, char** argv, int i,
                                        void* context) = nullptr,
                             void* context = nullptr);

// Changes into the folder asked for (a line on stderr and status 1 when it
// cannot) and runs entry on the chosen host.
int run_in_folder(const folder_command_line& line, void (*entry)());
