// qorart: the pack's art outside the viewer, drawn as the gallery draws
// it: PNG pictures, terminal text, web pages, and a full-screen player.
#include <cstdio>
#include <cstring>
#include <vector>

#include "art/commands.h"
#include "console/launch/launch.h"

namespace {

// Where show plays the files: the terminal or a window of its own.
host_choice show_host;

int run_show(void (*entry)()) { return run_on_host(show_host, entry); }

// The host options are taken here, the rest are show's own.
int show_on_host(int argc, char** argv) {
  std::vector<char*> rest;
  for (int i = 0; i < argc; ++i) {
    if (std::strcmp(argv[i], "--") == 0) {  // nothing but files after it
      rest.insert(rest.end(), argv + i, argv + argc);
      break;
    }
    const int took = take_host_option(argc, argv, i, show_host);
    if (took < 0) return 2;
    if (took > 0) {
      i += took - 1;
      continue;
    }
    rest.push_back(argv[i]);
  }
  return show_command(static_cast<int>(rest.size()), rest.data(), run_show);
}

struct art_command {
  const char* name;
  const char* usage;
  int (*run)(int argc, char** argv);
};

// One entry a command.
constexpr art_command commands[] = {
    {"png", png_usage, png_command},       {"text", text_usage, text_command},
    {"html", html_usage, html_command},    {"show", show_usage, show_on_host},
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
