// The command-line grammar every program and every qorart command shares,
// read with getopt_long: options and operands in any order, "--" ends the
// options, -h and --help print the usage, --version where there is one, and
// a mistake is one line naming it plus the usage on stderr, status 2.
//
// A program describes its options in a table of command_option<R>, R the
// record they go into: adding an option is a line in the table and a field
// in the record. Tables of different records (a program's own and the host
// options every full-screen program takes) are read together.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <span>
#include <string_view>
#include <type_traits>
#include <vector>

template <typename R>
struct command_option {
  const char* name;   // the long name without "--", or nullptr
  char letter;        // the short name, or 0
  const char* value;  // what the value is called ("BAUD"); nullptr: none
  // Puts the option into the record (value is nullptr for one without a
  // value); false when the value is wrong.
  bool (*take)(R& record, const char* value);
};

// An option's names, whatever record it goes into.
struct option_name {
  const char* name;
  char letter;
  const char* value;
};

// A table of options and the record they go into, as the reader takes it.
struct option_part {
  std::size_t count;
  const void* table;
  void* record;
  const char* help;  // what -h prints for these options, or nullptr
  option_name (*name_at)(const void* table, std::size_t i);
  bool (*take)(const void* table, std::size_t i, void* record,
               const char* value);
};

// R is the record's type; the table may be an array or a span.
template <typename R>
option_part options_into(
    std::type_identity_t<std::span<const command_option<R>>> table, R& record,
    const char* help = nullptr) {
  return {table.size(),
          table.data(),
          &record,
          help,
          [](const void* t, std::size_t i) {
            const command_option<R>& o =
                static_cast<const command_option<R>*>(t)[i];
            return option_name{o.name, o.letter, o.value};
          },
          [](const void* t, std::size_t i, void* r, const char* value) {
            return static_cast<const command_option<R>*>(t)[i].take(
                *static_cast<R*>(r), value);
          }};
}

// What the words that are not options are.
enum class operands {
  folder,   // [DIR]: at most one
  files,    // FILE...: at least one
  command,  // COMMAND ARGUMENTS...: the options end before the command
};

struct command_usage {
  const char* name;   // what its messages begin with: "qorart png"
  const char* usage;  // the usage lines, each ending in a line end
  operands words;
  const char* help = nullptr;     // what -h prints after the usage
  const char* version = nullptr;  // what --version prints; nullptr: none
};

// What read_command_line returns when the program is to run.
inline constexpr int options_read = -1;

// Reads argv[1] to argv[argc - 1] (reordering argv, as getopt does) into
// the parts' records, and the operands into words, in order. Returns
// options_read, or the status to end with: 0 after -h, --help or --version
// (printed on stdout), 2 after a mistake (said on stderr).
int read_command_line(const command_usage& command,
                      std::initializer_list<option_part> parts, int argc,
                      char** argv, std::vector<const char*>& words);

// "NAME: what" and the usage on stderr; returns 2, the status of a
// mistake on the command line.
int usage_mistake(const command_usage& command, std::string_view what);
