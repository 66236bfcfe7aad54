// The host users run: a POSIX terminal in raw mode on the alternate screen.
#pragma once

// Runs entry on the terminal and returns the exit status for main. Refuses
// (a line on stderr, status 1) when stdin or stdout is not a terminal.
int run_in_terminal(void (*entry)());
