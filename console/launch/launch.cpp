#include "console/launch/launch.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "console/terminal/terminal_host.h"
#include "console/window/window_host.h"
#include "console/launch/work_folder.h"

namespace {

bool display_at_hand() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* v = std::getenv(name);
    if (v && *v) return true;
  }
  return false;
}

// A whole number from 1 to largest_scale, or 0.
int scale_of(const char* text) {
  char* end = nullptr;
  errno = 0;
  const long n = std::strtol(text, &end, 10);
  if (errno != 0 || end == text || *end != '\0' || n < 1 || n > largest_scale)
    return 0;
  return static_cast<int>(n);
}

}  // namespace

int take_host_option(int argc, char** argv, int i, host_choice& choice) {
  const char* arg = argv[i];
  if (std::strcmp(arg, "--window") == 0) {
    choice.host = host_choice::where::window;
    return 1;
  }
  if (std::strcmp(arg, "--terminal") == 0) {
    choice.host = host_choice::where::terminal;
    return 1;
  }
  const char* value = nullptr;
  int took = 0;
  if (std::strcmp(arg, "--scale") == 0) {
    value = i + 1 < argc ? argv[i + 1] : "";
    took = 2;
  } else if (std::strncmp(arg, "--scale=", 8) == 0) {
    value = arg + 8;
    took = 1;
  } else {
    return 0;
  }
  choice.scale = scale_of(value);
  if (choice.scale == 0) {
    std::fprintf(stderr, "%s: --scale needs a whole number from 1 to %d\n",
                 program_invocation_short_name, largest_scale);
    return -1;
  }
  return took;
}

int run_on_host(const host_choice& choice, void (*entry)()) {
  using where = host_choice::where;
  const window_options options = {choice.scale};
  // The run in a window, or no_window once it has said why there is none.
  const auto in_window = [&] {
    const int status = run_in_window(entry, options);
    if (status == no_window)
      std::fprintf(stderr, "%s: cannot open a window: %s\n",
                   program_invocation_short_name, window_error());
    return status;
  };
  switch (choice.host) {
    case where::terminal:
      return run_in_terminal(entry);
    case where::window: {
      if (!display_at_hand()) {
        std::fprintf(stderr, "%s: no display for a window\n",
                     program_invocation_short_name);
        return 1;
      }
      const int status = in_window();
      return status == no_window ? 1 : status;
    }
    case where::automatic:
      break;
  }
  // Started off a terminal (from a file manager or a desktop entry) with a
  // display at hand: a window; the terminal if that fails.
  if (!isatty(STDIN_FILENO) && display_at_hand()) {
    const int status = in_window();
    if (status != no_window) return status;
  }
  return run_in_terminal(entry);
}

int read_folder_command_line(int argc, char** argv,
                             const folder_program& program,
                             folder_command_line& line,
                             int (*own)(int, char**, int, void*),
                             void* context) {
  for (int i = 1; i < argc; ++i) {
    const char* arg = argv[i];
    if (std::strcmp(arg, "--help") == 0) {
      std::fputs(program.usage, stdout);
      std::puts(program.about);
      std::fputs(host_options_help, stdout);
      return 0;
    }
    if (std::strcmp(arg, "--version") == 0) {
      std::printf("%s %s\n", program.name, QOR_VERSION);
      return 0;
    }
    int took = own ? own(argc, argv, i, context) : 0;
    if (took < 0) {
      std::fputs(program.usage, stderr);
      return 2;
    }
    // A wrong host option has said what is wrong.
    if (took == 0) took = take_host_option(argc, argv, i, line.host);
    if (took < 0) return 2;
    if (took > 0) {
      i += took - 1;
      continue;
    }
    // One folder; anything else is a mistake (a folder whose name begins
    // with "-" is given as ./-name).
    if (arg[0] == '-' || line.dir != nullptr) {
      std::fputs(program.usage, stderr);
      return 2;
    }
    line.dir = arg;
  }
  return -1;
}

int run_in_folder(const folder_command_line& line, void (*entry)()) {
  if (line.dir != nullptr && enter_work_folder(line.dir) != 0) return 1;
  return run_on_host(line.host, entry);
}
