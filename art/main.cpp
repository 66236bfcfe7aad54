// qorart: the pack's art outside the viewer, drawn as the gallery draws
// it: PNG pictures, terminal text, web pages, and a full-screen player.
#include <cstdio>
#include <cstring>

#include "art/commands.h"
#include "console/terminal/terminal_host.h"

namespace {

int show_in_terminal(int argc, char** argv) {
  return show_command(argc, argv, run_in_terminal);
}

struct art_command {
  const char* name;
  const char* usage;
  int (*run)(int argc, char** argv);
};

// One entry a command.
constexpr art_command commands[] = {
    {"png", png_usage, png_command},
    {"text", text_usage, text_command},
    {"html", html_usage, html_command},
    {"show", show_usage, show_in_terminal},
    {"check", check_usage, check_command},
};

void print_usage_lines(std::FILE* out) {
  const char* lead = "usage:";
  for (const art_command& c : commands) {
    std::fprintf(out, "%s qorart %s\n", lead, c.usage);
    lead = "      ";
  }
  std::fprintf(out, "       qorart --help | --version\n");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    print_usage_lines(stderr);
    return 2;
  }
  const char* name = argv[1];
  if (std::strcmp(name, "--help") == 0) {
    print_usage_lines(stdout);
    std::puts(
        "Draws code page 437 ANSI art files exactly as qorview's gallery\n"
        "shows them: png writes pictures in the PC's glyph cells, text\n"
        "writes coloured UTF-8 for a terminal or a pager, html writes a web\n"
        "page, show plays the files full screen (-b paces them at a modem's\n"
        "speed; a key pauses, Esc stops), check reports what the viewer\n"
        "will do with each file of a pack (--json: as one JSON document).");
    return 0;
  }
  if (std::strcmp(name, "--version") == 0) {
    std::puts("qorart " QOR_VERSION);
    return 0;
  }
  for (const art_command& c : commands)
    if (std::strcmp(name, c.name) == 0) return c.run(argc - 2, argv + 2);
  std::fprintf(stderr, "qorart: unknown command %s\n", name);
  print_usage_lines(stderr);
  return 2;
}
