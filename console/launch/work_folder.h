// The folder a program works in: the current directory, or the one named
// on its command line (a file manager's "Open with" passes the pack folder).
#pragma once

// Makes dir the current directory. When it cannot (missing, not a folder,
// not searchable) writes "PROGRAM: DIR: reason" on standard error and
// returns 1, the program's exit status; 0 when the program may go on.
// Called before any host starts, so a refusal leaves the terminal alone.
int enter_work_folder(const char* dir);
