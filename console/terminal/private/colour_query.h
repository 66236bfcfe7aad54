// Which colours a terminal takes, asked of the terminal itself: TERM and
// COLORTERM often say too little (Debian's xterm sets TERM=xterm and no
// COLORTERM, yet takes 24-bit colour), and a terminal's own 16 colours are
// its theme's, not the VGA's (VGA brown shows olive). Pure: what to send,
// what the answers say, what to do; the terminal host does the I/O.
#pragma once

#include <cstddef>
#include <string_view>

#include "console/pictures/colours.h"

// What the terminal is asked, in one write: a 24-bit background set and
// asked back (DECRQSS: a terminal that takes it answers with the same
// colour), the RGB and Tc capabilities (XTGETTCAP), the RGB of colour 1
// (OSC 4: whether the 16 can be set), the attributes reset, and a
// device-attributes request that every terminal answers, last: its answer
// means every other answer is in.
inline constexpr char colour_query_bytes[] =
    "\x1b[48;2;1;2;3m"          // a 24-bit background
    "\x1bP$qm\x1b\\"            // DECRQSS: the attributes now
    "\x1bP+q524742;5463\x1b\\"  // XTGETTCAP: RGB, Tc
    "\x1b]4;1;?\x1b\\"          // OSC 4: colour 1's RGB
    "\x1b[0m"                   // attributes reset
    "\x1b[c";                   // DA1

// How long the answers are waited for at most.
inline constexpr int colour_query_wait_ms = 100;

struct colour_answers {
  bool complete = false;       // the device attributes came: no more to come
  bool direct_colour = false;  // the 24-bit colour was taken, or RGB or Tc
  bool palette = false;        // colour 1's RGB was told: the 16 can be set
};

// What the answers in input say. Whatever else input holds (keys typed
// meanwhile) is not looked at: the key decoder drops the answers itself.
colour_answers read_colour_answers(std::string_view input);

struct colour_choice {
  colour_depth depth;
  bool set_palette;  // the terminal's 16 colours set to the VGA's
};

// 24-bit colour where the environment says so or the terminal took it;
// else 256 where the environment or terminfo (terminfo_colours) says so;
// else 16, the terminal's own set to the VGA's where it told colour 1.
colour_choice choose_colours(colour_depth from_environment,
                             const colour_answers& answers,
                             int terminfo_colours);

// OSC 4 setting the terminal's 16 colours to the VGA's, and OSC 104, which
// gives it back its own.
inline constexpr std::size_t vga_palette_max_bytes = 16 * 24 + 8;
std::size_t put_vga_palette(char* out);
inline constexpr char palette_reset_bytes[] = "\x1b]104\x1b\\";
