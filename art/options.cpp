#include "art/options.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "ansi/pager.h"

namespace {

struct value_option {
  char letter;
  const char* long_name;  // nullptr: none
  art_option flag;
};

constexpr value_option value_options[] = {
    {'f', nullptr, option_face},   {'r', nullptr, option_rows},
    {'o', nullptr, option_output}, {'c', nullptr, option_colours},
    {'b', "--baud", option_baud},
};

bool take_value(art_option flag, std::string_view v, art_options& o) {
  switch (flag) {
    case option_face:
      if (v == "vga9")
        o.face = glyph_face::vga9;
      else if (v == "vga8")
        o.face = glyph_face::vga8;
      else if (v == "cga")
        o.face = glyph_face::cga;
      else
        return false;
      return true;
    case option_rows:
      if (v != "25" && v != "50") return false;
      o.drawing.rows = v == "50" ? 50 : 25;
      return true;
    case option_output:
      o.output = v;
      return !v.empty();
    case option_colours:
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
    case option_baud:
      return parse_baud(v, o.baud);
    default:
      return false;
  }
}

int bad(const char* usage, const std::string& what) {
  std::fprintf(stderr, "qorart: %s\n", what.c_str());
  print_usage(stderr, usage);
  return 2;
}

}  // namespace

void print_usage(std::FILE* out, const char* usage) {
  std::fprintf(out, "usage: qorart %s\n", usage);
}

void report(const std::string& what, const std::string& reason) {
  std::fflush(stdout);  // after what was written so far
  std::fprintf(stderr, "qorart: %s: %s\n", what.c_str(), reason.c_str());
}

int parse_options(int argc, char** argv, unsigned allowed, const char* usage,
                  art_options& o) {
  o.colours = colour_depth_for(std::getenv("COLORTERM"), std::getenv("TERM"));
  bool options_end = false;
  for (int i = 0; i < argc; ++i) {
    const std::string_view a = argv[i];
    if (options_end || a.size() < 2 || a[0] != '-') {
      o.files.emplace_back(a);
      continue;
    }
    if (a == "--") {
      options_end = true;
      continue;
    }
    if (a == "--help") {
      print_usage(stdout, usage);
      return 0;
    }
    if (a == "--final" && (allowed & option_final)) {
      o.drawing.final_only = true;
      continue;
    }
    if (a == "--ice" && (allowed & option_ice)) {
      o.drawing.ice = true;
      continue;
    }
    const value_option* found = nullptr;
    std::string_view name, value;
    bool attached = false;
    for (const value_option& v : value_options) {
      if (!(allowed & v.flag)) continue;
      if (a[1] == v.letter) {
        found = &v;
        name = a.substr(0, 2);
        attached = a.size() > 2;
        value = a.substr(2);
      } else if (v.long_name && a.starts_with(v.long_name)) {
        const std::string_view rest = a.substr(std::strlen(v.long_name));
        if (!rest.empty() && rest[0] != '=') continue;
        found = &v;
        name = v.long_name;
        attached = !rest.empty();
        value = attached ? rest.substr(1) : rest;
      }
      if (found) break;
    }
    if (!found) return bad(usage, "unknown option " + std::string(a));
    if (!attached) {
      if (i + 1 == argc)
        return bad(usage, "option " + std::string(name) + " needs a value");
      value = argv[++i];
    }
    if (!take_value(found->flag, value, o))
      return bad(usage, "bad value for " + std::string(name) + ": " +
                            std::string(value));
  }
  if (o.files.empty()) return bad(usage, "no FILE given");
  return options_read;
}
