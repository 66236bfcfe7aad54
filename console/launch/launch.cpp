#include "console/launch/launch.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <vector>

#include "console/launch/work_folder.h"
#include "console/printable.h"
#include "console/terminal/terminal_host.h"
#include "console/window/window_host.h"

namespace {

bool display_at_hand() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* v = std::getenv(name);
    if (v && *v) return true;
  }
  return false;
}

}  // namespace

int run_on_host(const host_choice& choice, void (*entry)()) {
  using where = host_choice::where;
  const char* const program = program_invocation_short_name;
  std::string title = program;
  if (choice.subject) title += " - " + printable_name(choice.subject);
  const window_options options = {choice.scale, title.c_str()};
  // The run in a window, or no_window once it has said why there is none.
  const auto in_window = [&] {
    const int status = run_in_window(entry, options);
    if (status != no_window) return status;
    switch (why_no_window()) {
      case window_refusal::no_sdl:
        std::fprintf(stderr,
                     "%s: no SDL2 library for a window (install "
                     "libsdl2-2.0-0)\n",
                     program);
        break;
      case window_refusal::no_display:
        std::fprintf(stderr, "%s: no display for a window\n", program);
        break;
      case window_refusal::failed:
        std::fprintf(stderr, "%s: cannot open a window: %s\n", program,
                     printable_name(window_error()).c_str());
        break;
    }
    return status;
  };
  switch (choice.host) {
    case where::terminal:
      return run_in_terminal(entry);
    case where::window: {
      if (!display_at_hand()) {
        std::fprintf(stderr, "%s: no display for a window\n", program);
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

int read_folder_command_line(const command_usage& program, int argc,
                             char** argv, folder_command_line& line,
                             const option_part& own) {
  std::vector<const char*> dir;
  const int status = read_command_line(
      program, {host_options_into(line.host), own}, argc, argv, dir);
  if (status == options_read && !dir.empty()) line.dir = dir[0];
  return status;
}

int run_in_folder(const folder_command_line& line, void (*entry)()) {
  if (line.dir != nullptr && enter_work_folder(line.dir) != 0) return 1;
  // The folder as it was named, or the one the program was started in.
  host_choice host = line.host;
  char here[4096];
  host.subject = line.dir ? line.dir : getcwd(here, sizeof here);
  return run_on_host(host, entry);
}
