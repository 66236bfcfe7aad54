// qorart: the pack's art outside the viewer, drawn as the gallery draws
// it: PNG pictures, terminal text, web pages, and a full-screen player.
#include <string>
#include <string_view>
#include <vector>

#include "art/commands.h"
#include "console/launch/launch.h"

namespace {

const art_command* const commands[] = {
    &png_command,  &text_command, &html_command, &show_command,
    &view_command, &info_command, &check_command};

std::string usage_lines() {
  std::string lines;
  const char* lead = "usage:";
  for (const art_command* c : commands) {
    lines = lines + lead + " qorart " + c->usage + "\n";
    lead = "      ";
  }
  return lines + "       qorart -h | --help | --version\n";
}

}  // namespace

int main(int argc, char** argv) {
  const std::string usage = usage_lines();
  const command_usage qorart = {
      "qorart", usage.c_str(), operands::command,
      "Draws code page 437 art as the scene's art tools draw it (ANSI and\n"
      "text of any width, BinaryText, XBin, ArtWorx, iCEDraw, PCBoard and\n"
      "TundraDraw files, as their SAUCE records suggest), and the pack's\n"
      "files exactly as qorview's gallery shows them: png writes pictures\n"
      "in the PC's glyph cells, text writes coloured UTF-8 for a terminal\n"
      "or a pager, html writes a web page with its own font, show plays\n"
      "ANSI full screen (-b paces it at a modem's speed; a key pauses, Esc\n"
      "stops), info says what SAUCE says of each file and how qorart will\n"
      "draw it, check reports what the viewer will do with each file of a\n"
      "pack (--json: as one JSON document).\n"
      "COMMAND -h shows the usage of one command.\n",
      "qorart " QOR_VERSION};
  std::vector<const char*> words;
  if (const int status = read_command_line(qorart, {}, argc, argv, words);
      status != options_read)
    return status;
  // The command's arguments, its name first as a program's is.
  const int at = argc - static_cast<int>(words.size());
  for (const art_command* c : commands)
    if (std::string_view(words[0]) == c->name) {
      art_options o;
      const int status = parse_options(argc - at, argv + at, *c, o);
      return status == options_read ? c->run(o, run_on_host) : status;
    }
  return usage_mistake(qorart, std::string("unknown command ") + words[0]);
}
