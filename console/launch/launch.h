// What a released program starts with: the folder it works in and the host
// it runs on, chosen from its command line and from where it was started.
#pragma once

#include "console/launch/command_line.h"
#include "console/launch/host_options.h"

// Runs entry on the chosen host: the exit status for main.
int run_on_host(const host_choice& choice, void (*entry)());

// What the command line of a program that works in a pack folder asked for.
struct folder_command_line {
  host_choice host;
  const char* dir = nullptr;
};

// Reads the command line of a program that works in a pack folder: the
// host options, the program's own options (own: none by default) and at
// most one DIR. Returns what read_command_line returns.
int read_folder_command_line(const command_usage& program, int argc,
                             char** argv, folder_command_line& line,
                             const option_part& own = {});

// Changes into the folder asked for (a line on stderr and status 1 when it
// cannot) and runs entry on the chosen host.
int run_in_folder(const folder_command_line& line, void (*entry)());
