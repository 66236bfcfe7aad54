#include "console/launch/command_line.h"

#include <getopt.h>

#include <cstdio>
#include <string>

#include "console/printable.h"

namespace {

// What getopt_long returns for --help, --version and the long form of the
// tables' options: past every byte, so that the form typed is known.
constexpr int help_code = 0x100;
constexpr int version_code = 0x101;
constexpr int first_entry = 0x102;

struct entry {
  const option_part* part;
  std::size_t index;
  option_name name;
};

struct grammar {
  std::vector<entry> entries;
  std::string letters;          // getopt's optstring
  std::vector<::option> longs;  // getopt_long's table

  // The option behind what getopt_long returned, as it was typed.
  std::string typed(int code) const {
    if (code == help_code) return "--help";
    if (code == version_code) return "--version";
    if (code >= first_entry)
      return std::string("--") +
             entries[static_cast<std::size_t>(code - first_entry)].name.name;
    return std::string("-") + static_cast<char>(code);
  }

  const entry* find(int code) const {
    if (code >= first_entry)
      return &entries[static_cast<std::size_t>(code - first_entry)];
    for (const entry& e : entries)
      if (e.name.letter == code) return &e;
    return nullptr;
  }
};

grammar grammar_of(const command_usage& command,
                   std::initializer_list<option_part> parts) {
  grammar g;
  // "+": the options end at the command; ":": a missing value is told
  // apart from an unknown option.
  g.letters = command.words == operands::command ? "+:h" : ":h";
  g.longs.push_back({"help", no_argument, nullptr, help_code});
  if (command.version)
    g.longs.push_back({"version", no_argument, nullptr, version_code});
  for (const option_part& part : parts)
    for (std::size_t i = 0; i < part.count; ++i) {
      const option_name name = part.name_at(part.table, i);
      const int code = first_entry + static_cast<int>(g.entries.size());
      g.entries.push_back({&part, i, name});
      if (name.letter) {
        g.letters += name.letter;
        if (name.value) g.letters += ':';
      }
      if (name.name)
        g.longs.push_back({name.name,
                           name.value ? required_argument : no_argument,
                           nullptr, code});
    }
  g.longs.push_back({});
  return g;
}

// What was wrong with the option getopt_long could not take.
std::string refused(const grammar& g, char** argv) {
  if (optopt == 0) {  // an unknown long option, or an ambiguous abbreviation
    const std::string_view arg = argv[optind - 1];
    return "unknown option " + std::string(arg.substr(0, arg.find('=')));
  }
  if (optopt == help_code || optopt == version_code || g.find(optopt))
    return g.typed(optopt) + " takes no value";
  return "unknown option " + g.typed(optopt);
}

}  // namespace

int usage_mistake(const command_usage& command, std::string_view what) {
  // What was typed is in it: shown so that none of it acts on a terminal.
  std::fprintf(stderr, "%s: %s\n", command.name, printable_name(what).c_str());
  std::fputs(command.usage, stderr);
  return 2;
}

int read_command_line(const command_usage& command,
                      std::initializer_list<option_part> parts, int argc,
                      char** argv, std::vector<const char*>& words) {
  const grammar g = grammar_of(command, parts);
  // 0 starts getopt afresh: a command line may have been read before.
  optind = 0;
  opterr = 0;
  for (;;) {
    const int code =
        getopt_long(argc, argv, g.letters.c_str(), g.longs.data(), nullptr);
    if (code == -1) break;
    if (code == 'h' || code == help_code) {
      std::fputs(command.usage, stdout);
      if (command.help) std::fputs(command.help, stdout);
      for (const option_part& part : parts)
        if (part.help) std::fputs(part.help, stdout);
      return 0;
    }
    if (code == version_code) {
      std::puts(command.version);
      return 0;
    }
    if (code == '?') return usage_mistake(command, refused(g, argv));
    if (code == ':')
      return usage_mistake(command, g.typed(optopt) + " needs a value");
    const entry* e = g.find(code);
    if (!e->part->take(e->part->table, e->index, e->part->record, optarg))
      return usage_mistake(command, "bad value for " + g.typed(code) + ": " +
                                        (optarg ? optarg : ""));
  }
  words.assign(argv + optind, argv + argc);
  switch (command.words) {
    case operands::folder:
      if (words.size() > 1) return usage_mistake(command, "one DIR only");
      break;
    case operands::files:
      if (words.empty()) return usage_mistake(command, "no FILE given");
      break;
    case operands::command:
      if (words.empty()) return usage_mistake(command, "no command given");
      break;
  }
  return options_read;
}
