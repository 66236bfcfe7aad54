// The command line of qorart's commands: one reader for all of them, each
// command naming the options it takes.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "art/readings/gallery_reading.h"
#include "console/pictures/colours.h"
#include "console/pictures/glyph_faces.h"

enum art_option : unsigned {
  option_face = 1 << 0,     // -f vga9|vga8|cga
  option_rows = 1 << 1,     // -r 25|50
  option_final = 1 << 2,    // --final
  option_ice = 1 << 3,      // --ice
  option_output = 1 << 4,   // -o OUT
  option_colours = 1 << 5,  // -c truecolor|256|16|none
  option_baud = 1 << 6,     // -b BAUD, --baud BAUD
};

struct art_options {
  glyph_face face = glyph_face::vga9;
  drawing_options drawing;
  std::string output;  // empty: not given
  // Colours of text: what the terminal shows (COLORTERM and TERM) unless
  // given; none for glyphs alone.
  std::optional<colour_depth> colours;
  unsigned baud = 0;
  std::vector<std::string> files;
};

// What parse_options returns when the command is to run.
inline constexpr int options_read = -1;

// Reads a command's arguments (those after its name) into o, taking the
// options in allowed. Returns options_read, or the status the command ends
// with: 0 after --help (the usage on standard output), 2 when an option
// was wrong or no FILE was given (what was wrong and the usage on standard
// error).
int parse_options(int argc, char** argv, unsigned allowed, const char* usage,
                  art_options& o);

// "usage: qorart " and the command's usage line, to out.
void print_usage(std::FILE* out, const char* usage);

// "qorart: what: reason" on standard error.
void report(const std::string& what, const std::string& reason);
