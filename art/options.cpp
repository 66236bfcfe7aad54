#include "art/options.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <string_view>
#include <utility>

#include "ansi/pager.h"
#include "art/readings/art_file.h"
#include "console/printable.h"

namespace {

struct art_entry {
  art_option flag;
  command_option<art_options> entry;
};

// Sets to the value named v; false when no name is v.
template <typename T>
bool one_of(std::string_view v,
            std::initializer_list<std::pair<std::string_view, T>> names,
            T& to) {
  for (const auto& [name, value] : names)
    if (name == v) {
      to = value;
      return true;
    }
  return false;
}

// Reads a whole number from min to max.
bool number(const char* v, int min, int max, int& to) {
  char* end = nullptr;
  errno = 0;
  const long n = std::strtol(v, &end, 10);
  if (end == v || *end || errno || n < min || n > max) return false;
  to = static_cast<int>(n);
  return true;
}

// An option without a value that sets a flag.
template <auto member>
bool set_flag(art_options& o, const char*) {
  o.reading.*member = true;
  return true;
}

// Every option of every command.
const art_entry table[] = {
    {option_face,
     {nullptr, 'f', "vga9|vga8|ega|cga",
      [](art_options& o, const char* v) {
        glyph_face f;
        if (!one_of<glyph_face>(v,
                                {{"vga9", glyph_face::vga9},
                                 {"vga8", glyph_face::vga8},
                                 {"ega", glyph_face::ega8},
                                 {"cga", glyph_face::cga}},
                                f))
          return false;
        o.reading.face = f;
        return true;
      }}},
    {option_rows,
     {nullptr, 'r', "25|50",
      [](art_options& o, const char* v) {
        return one_of(v, {{"25", 25}, {"50", 50}}, o.reading.gallery.rows);
      }}},
    {option_final,
     {"final", 0, nullptr,
      [](art_options& o, const char*) {
        o.reading.gallery.final_only = true;
        return true;
      }}},
    {option_ice, {"ice", 0, nullptr, set_flag<&reading_choices::ice>}},
    {option_reading,
     {"gallery", 0, nullptr,
      [](art_options& o, const char*) {
        o.reading.reading = art_reading::gallery;
        return true;
      }}},
    {option_reading,
     {"scene", 0, nullptr,
      [](art_options& o, const char*) {
        o.reading.reading = art_reading::scene;
        return true;
      }}},
    {option_reading,
     {nullptr, 't', "FORMAT",
      [](art_options& o, const char* v) {
        o.reading.format = format_named(v);
        return o.reading.format.has_value();
      }}},
    {option_reading,
     {nullptr, 'w', "N",
      [](art_options& o, const char* v) {
        return number(v, 1, 4096, o.reading.width);
      }}},
    {option_reading,
     {"no-sauce", 0, nullptr, set_flag<&reading_choices::no_sauce>}},
    {option_scale,
     {"scale", 0, "N",
      [](art_options& o, const char* v) {
        return number(v, 1, 8, o.png.scale);
      }}},
    {option_aspect,
     {"dos-aspect", 0, nullptr,
      [](art_options& o, const char*) {
        o.reading.dos_aspect = true;
        return true;
      }}},
    {option_aspect,
     {"no-dos-aspect", 0, nullptr,
      [](art_options& o, const char*) {
        o.reading.dos_aspect = false;
        return true;
      }}},
    {option_output,
     {nullptr, 'o', "OUT",
      [](art_options& o, const char* v) {
        o.output = v;
        return !o.output.empty();
      }}},
    {option_colours,
     {nullptr, 'c', "truecolor|256|16|none",
      [](art_options& o, const char* v) {
        return one_of<std::optional<colour_depth>>(
            v,
            {{"truecolor", colour_depth::truecolor},
             {"256", colour_depth::indexed256},
             {"16", colour_depth::basic16},
             {"none", std::nullopt}},
            o.colours);
      }}},
    {option_baud,
     {"baud", 'b', "BAUD",
      [](art_options& o, const char* v) { return parse_baud(v, o.baud); }}},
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
  std::fprintf(stderr, "qorart: %s: %s\n", printable_name(what).c_str(),
               reason.c_str());
}

std::string input_name(const std::string& file) {
  return file == standard_input ? "stdin" : file;
}

std::string output_name(const std::string& target) {
  return target == "-" ? "standard output" : target;
}

std::string failure_line(const std::string& file, const std::string& reason) {
  return printable_name(input_name(file)) + ": " + reason;
}

std::string files_subject(const std::vector<std::string>& files) {
  if (files.empty()) return {};
  std::string subject = input_name(files[0]);
  if (files.size() > 1)
    subject += " and " + std::to_string(files.size() - 1) + " more";
  return subject;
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
