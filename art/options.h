// The command line of qorart's commands: one table of options for all of
// them, each command naming the options it takes.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "art/readings/reading_plan.h"
#include "art/writers/png_writer.h"
#include "console/launch/command_line.h"
#include "console/launch/host_options.h"
#include "console/pictures/colours.h"
#include "console/pictures/glyph_faces.h"

enum art_option : unsigned {
  option_face = 1 << 0,     // -f vga9|vga8|ega|cga
  option_rows = 1 << 1,     // -r 25|50
  option_final = 1 << 2,    // --final
  option_ice = 1 << 3,      // --ice
  option_output = 1 << 4,   // -o OUT
  option_colours = 1 << 5,  // -c truecolor|256|16|none
  option_baud = 1 << 6,     // -b BAUD, --baud BAUD
  option_host = 1 << 7,     // --window, --terminal, --scale N
  option_json = 1 << 8,     // --json
  // --gallery, --scene, -t FORMAT, -w N, --no-sauce
  option_reading = 1 << 9,
  option_scale = 1 << 10,   // --scale N (png)
  option_aspect = 1 << 11,  // --dos-aspect, --no-dos-aspect
};

struct art_options {
  // How the files are read: the reading, format, width, face, iCE colours,
  // aspect, and the gallery's rows.
  reading_choices reading;
  png_options png;
  std::string output;  // empty: not given
  // Colours of text: what the terminal shows (COLORTERM and TERM) unless
  // given; none for glyphs alone.
  std::optional<colour_depth> colours;
  unsigned baud = 0;
  host_choice host;
  bool json = false;
  std::vector<std::string> files;  // the FILEs, or the DIR
};

// Runs a program's entry on the chosen host until it ends; returns its
// status (run_on_host in the program, the test host in tests).
using host_runner = int (*)(const host_choice& host, void (*entry)());

struct art_command {
  const char* name;   // "png"
  const char* usage;  // its usage line, after "qorart "
  unsigned options;   // the art_option bits it takes
  operands words;     // FILE... or [DIR]
  // Does the command once its options are read: the exit status.
  int (*run)(const art_options& o, host_runner on_host);
};

// Reads a command's arguments (argv[0] is its name) into o. Returns
// options_read, or the status the command ends with (as read_command_line).
int parse_options(int argc, char** argv, const art_command& command,
                  art_options& o);

// A mistake on the command's line: "qorart NAME: what" and its usage on
// stderr; returns 2.
int command_mistake(const art_command& command, std::string_view what);

// "qorart: what: reason" on standard error, what (a name from outside) as
// printable_name shows it.
void report(const std::string& what, const std::string& reason);
// What messages call a FILE: "stdin" for "-".
std::string input_name(const std::string& file);
// What they call an output: "standard output" for "-o -".
std::string output_name(const std::string& target);
// "FILE: reason" for a line said later, the name as report shows it.
std::string failure_line(const std::string& file, const std::string& reason);
// What a window showing files names as its subject: the first one, and how
// many more ("AF-CITY.QOR and 2 more").
std::string files_subject(const std::vector<std::string>& files);
