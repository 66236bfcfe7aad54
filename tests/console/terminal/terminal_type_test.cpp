// Which terminal types can show a screen: those whose description places
// the cursor, and those with no description at all (taken to be
// xterm-like); never TERM=dumb.
#include "console/terminal/private/terminal_type.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <string>

#include "support/temp_dir.h"

namespace {

TEST(TerminalType, DumbCannotPlaceTheCursor) {
  EXPECT_FALSE(can_place_cursor("dumb"));
}

TEST(TerminalType, CommonTypesAndUnknownOnesCan) {
  for (const char* term : {"xterm", "xterm-256color", "screen", "tmux", "linux",
                           "vt100", "qor-no-such-terminal", ""})
    EXPECT_TRUE(can_place_cursor(term)) << term;
  EXPECT_TRUE(can_place_cursor(nullptr));
}

TEST(TerminalType, ColoursFromTheDescription) {
  EXPECT_EQ(terminfo_colours("xterm"), 8);
  EXPECT_EQ(terminfo_colours("xterm-256color"), 256);
  EXPECT_EQ(terminfo_colours("vt100"), 0);
  EXPECT_EQ(terminfo_colours("qor-no-such-terminal"), 0);
  EXPECT_EQ(terminfo_colours(nullptr), 0);
}

// A description of its own, compiled where TERMINFO points: one without
// cursor addressing is refused, the same with it is not.
TEST(TerminalType, ADescriptionWithoutCursorAddressingCannot) {
  temp_dir dir;
  temp_dir::write("qor.src",
                  "qor-nocup|terminal without cursor addressing,\n"
                  "\tam, cols#80, lines#24, bel=^G, cr=\\r,\n"
                  "qor-cup|terminal with cursor addressing,\n"
                  "\tam, cols#80, lines#24, bel=^G, cr=\\r,\n"
                  "\tcup=\\E[%i%p1%d;%p2%dH,\n");
  const std::string out = dir.path().string();
  ASSERT_EQ(std::system(("tic -o '" + out + "' qor.src").c_str()), 0)
      << "tic (ncurses-bin) compiles the descriptions";
  const char* before = std::getenv("TERMINFO");
  const std::string saved = before ? before : "";
  setenv("TERMINFO", out.c_str(), 1);
  EXPECT_FALSE(can_place_cursor("qor-nocup"));
  EXPECT_TRUE(can_place_cursor("qor-cup"));
  if (before)
    setenv("TERMINFO", saved.c_str(), 1);
  else
    unsetenv("TERMINFO");
}

}  // namespace
