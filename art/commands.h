// qorart's commands. Each reads its own arguments (those after its name)
// and returns the exit status: 0, 1 when a FILE could not be done (the
// others still are), 2 for a bad command line.
#pragma once

// The command's line in the usage text, after "qorart ".
extern const char png_usage[];
extern const char text_usage[];
extern const char html_usage[];
extern const char show_usage[];

int png_command(int argc, char** argv);
int text_command(int argc, char** argv);
int html_command(int argc, char** argv);

// Runs a program's entry on a host until it ends; returns its status (as
// run_in_terminal does).
using host_runner = int (*)(void (*entry)());
// show runs on the host that run gives it.
int show_command(int argc, char** argv, host_runner run);
