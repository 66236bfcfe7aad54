// Asking the terminal for its colours: what each terminal's answers say,
// what is chosen from them, and the VGA's 16 colours set in their place.
#include "console/terminal/private/colour_query.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct answers_case {
  const char* what;
  std::string input;
  bool complete, direct, palette;
};

TEST(ColourQuery, ReadsWhatTheAnswersSay) {
  const std::string da1 = "\x1b[?64;1;2;6;9;15;16;17;18;21;22;28c";
  const answers_case cases[] = {
      {"xterm",
       "\x1bP1$r0;48:2::1:2:3m\x1b\\\x1b]4;1;rgb:cdcd/0000/0000\x1b\\" + da1,
       true, true, true},
      {"xterm without direct colour: the nearest of 256",
       "\x1bP1$r0;48:5:16m\x1b\\\x1b]4;1;rgb:cdcd/0000/0000\x1b\\" + da1, true,
       false, true},
      {"semicolons", "\x1bP1$r48;2;1;2;3m\x1b\\\x1b[?1;2c", true, true, false},
      {"a colour space named", "\x1bP1$r0;48:2:0:1:2:3m\x1b\\\x1b[?62c", true,
       true, false},
      {"another colour", "\x1bP1$r0;48:2::1:2:4m\x1b\\\x1b[?62c", true, false,
       false},
      {"the request refused", "\x1bP0$r\x1b\\\x1b[?62c", true, false, false},
      {"RGB", "\x1bP1+r524742=38\x1b\\\x1b[?62c", true, true, false},
      {"Tc", "\x1bP0+r524742\x1b\\\x1bP1+r5463\x1b\\\x1b[?62c", true, true,
       false},
      {"neither capability", "\x1bP0+r524742;5463\x1b\\\x1b[?62c", true, false,
       false},
      {"OSC ended by BEL", "\x1b]4;1;rgb:aaaa/0000/0000\x07\x1b[?6c", true,
       false, true},
      {"tmux: the device attributes alone", "\x1b[?1;2c", true, false, false},
      {"keys typed among the answers",
       "ab\x1b[A\x1bP1$r48;2;1;2;3m\x1b\\q" + da1, true, true, false},
      {"no answer yet", "", false, false, false},
      {"an answer cut short", "\x1bP1$r0;48:2::1:2:3", false, false, false},
      {"a key is no device attributes", "\x1b[c\x1b[1;5C", false, false, false},
  };
  for (const answers_case& c : cases) {
    const colour_answers a = read_colour_answers(c.input);
    EXPECT_EQ(a.complete, c.complete) << c.what;
    EXPECT_EQ(a.direct_colour, c.direct) << c.what;
    EXPECT_EQ(a.palette, c.palette) << c.what;
  }
}

struct choice_case {
  const char* what;
  colour_depth from_environment;
  colour_answers answers;
  int terminfo_colours;
  colour_depth depth;
  bool set_palette;
};

TEST(ColourQuery, ChoosesTheMostColoursThatWork) {
  using d = colour_depth;
  const choice_case cases[] = {
      {"COLORTERM says so", d::truecolor, {}, 8, d::truecolor, false},
      {"the terminal took 24-bit colour",
       d::basic16,
       {true, true, true},
       8,
       d::truecolor,
       false},
      {"TERM names 256 colours",
       d::indexed256,
       {true, false, true},
       0,
       d::indexed256,
       false},
      {"terminfo says 256",
       d::basic16,
       {true, false, true},
       256,
       d::indexed256,
       false},
      {"16 that can be set",
       d::basic16,
       {true, false, true},
       8,
       d::basic16,
       true},
      {"16 of the terminal's own",
       d::basic16,
       {true, false, false},
       8,
       d::basic16,
       false},
      {"no answer at all", d::basic16, {}, 0, d::basic16, false},
  };
  for (const choice_case& c : cases) {
    const colour_choice got =
        choose_colours(c.from_environment, c.answers, c.terminfo_colours);
    EXPECT_EQ(got.depth, c.depth) << c.what;
    EXPECT_EQ(got.set_palette, c.set_palette) << c.what;
  }
}

TEST(ColourQuery, TheVgaColoursInTheTerminalsOrder) {
  char out[vga_palette_max_bytes];
  const std::size_t n = put_vga_palette(out);
  ASSERT_LE(n, sizeof out);
  // ANSI's order (red is 1, blue 4), the VGA's colours: brown, not olive.
  EXPECT_EQ(std::string(out, n),
            "\x1b]4;0;rgb:00/00/00;1;rgb:aa/00/00;2;rgb:00/aa/00;"
            "3;rgb:aa/55/00;4;rgb:00/00/aa;5;rgb:aa/00/aa;6;rgb:00/aa/aa;"
            "7;rgb:aa/aa/aa;8;rgb:55/55/55;9;rgb:ff/55/55;10;rgb:55/ff/55;"
            "11;rgb:ff/ff/55;12;rgb:55/55/ff;13;rgb:ff/55/ff;14;rgb:55/ff/ff;"
            "15;rgb:ff/ff/ff\x1b\\");
}

}  // namespace
