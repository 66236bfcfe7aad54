// What the terminal's type (TERM) says it can do.
#pragma once

// Whether a terminal of type term can show a screen at all: it must be able
// to place the cursor. TERM=dumb cannot, nor can a type whose terminal
// description lacks cursor addressing. A type without a description (or no
// TERM) is taken to be able: almost every terminal is xterm-like.
bool can_place_cursor(const char* term);

// How many colours the terminal description of term says it has (its
// "colors"); 0 when it says nothing or there is none.
int terminfo_colours(const char* term);
