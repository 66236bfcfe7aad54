// The signals that end a program unless it catches them, for those that
// must tidy up first (give the terminal back, remove a temporary file).
#pragma once

// Whether a signal's default action ends the process: all but those that
// stop, continue or are ignored by default (SIGCHLD, SIGURG, SIGWINCH).
bool ends_by_default(int sig);

// Has handler run, once, for every signal that ends the process by default
// and can be caught, but those ignored by then (by whoever started the
// program, or by the caller before: SIGPIPE, SIGXFSZ to make writes fail
// instead). The handler's own signal is back at its default when it runs,
// so that raising it again ends the process as it would have.
void catch_ending_signals(void (*handler)(int));
