#include "art/options.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "ansi/pager.h"

namespace {

struct art_entry {
  art_option flag;
  command_option<art_options> entry;
};

// Every option of every command.
const art_entry table[] = {
    {option_face,
     {nullptr, 'f', "vga9|vga8|cga",
      [](art_options& o, const char* value) {
        const std::string_view v = value;
        if (v == "vga9")
          o.face = glyph_face::vga9;
        else if (v == "vga8")
          o.face = glyph_face::vga8;
        else if (v == "cga")
          o.face = glyph_face::cga;
        else
          return false;
        return true;
      }}},
    {option_rows,
     {nullptr, 'r', "25|50",
      [](art_options& o, const char* value) {
        const std::string_view v = value;
        if (v != "25" && v != "50") return false;
        o.drawing.rows = v == "50" ? 50 : 25;
        return true;
      }}},
    {option_final,
     {"final", 0, nullptr,
      [](art_options& o, const char*) {
        o.drawing.final_only = true;
        return true;
      }}},
    {option_ice,
     {"ice", 0, nullptr,
      [](art_options& o, const char*) {
        o.drawing.ice = true;
        return true;
      }}},
    {option_output,
     {nullptr, 'o', "OUT",
      [](art_options& o, const char* value) {
        o.output = value;
        return !o.output.empty();
      }}},
    {option_colours,
     {nullptr, 'c', "truecolor|256|16|none",
      [](art_options& o, const char* value) {
        const std::string_view v = value;
        if (v == "truecolor")
          o.colours = colour_depth::truecolor;
        else if (v == "256")
          o.colours = colour_depth::indexed256;
        else if (v == "16")
          o.colours = colour_depth::basic16;
        else if (v == "none")
          o.colours.reset();
        else
          return false;
        return true;
      }}},
    {option_baud,
     {"baud", 'b', "BAUD",
      [](art_options& o, const char* value) {
        return parse_baud(value, o.baud);
      }}},
    {option_json,
     {"json", 0, nullptr,
      [](art_options& o, const char*) {
        o.json = true;
        return true;
      }}},
};

// The command's name and usage as the reader prints them.
struct command_texts {
  std::string name, usage;
  explicit command_texts(const art_command& c)
      : name(std::string("qorart ") + c.name),
        usage("usage: qorart " + std::string(c.usage) + "\n") {}
  command_usage of(const art_command& c) const {
    return {name.c_str(), usage.c_str(), c.words};
  }
};

}  // namespace

void report(const std::string& what, const std::string& reason) {
  std::fflush(stdout);  // after what was written so far
  std::fprintf(stderr, "qorart: %s: %s\n", what.c_str(), reason.c_str());
}

int command_mistake(const art_command& command, std::string_view what) {
  const command_texts texts(command);
  return usage_mistake(texts.of(command), what);
}

int parse_options(int argc, char** argv, const art_command& command,
                  art_options& o) {
  o.colours = colour_depth_for(std::getenv("COLORTERM"), std::getenv("TERM"));
  std::vector<command_option<art_options>> own;
  for (const art_entry& e : table)
    if (command.options & e.flag) own.push_back(e.entry);
  const option_part host =
      command.options & option_host ? host_options_into(o.host) : option_part{};
  const command_texts texts(command);
  std::vector<const char*> words;
  const int status = read_command_line(
      texts.of(command), {options_into(own, o), host}, argc, argv, words);
  o.files.assign(words.begin(), words.end());
  return status;
}
