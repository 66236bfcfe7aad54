// The signals that end a program unless it catches them, for those that
// must tidy up first (give the terminal back, remove a temporary file).
#pragma once

// Whether a signal's default action ends the process: all but those that
// stop, continue or are ignored by default (SIGCHLD, SIGURG, SIGWINCH).
bool ends_by_default(int sig);
