// The one file a program is writing under a temporary name, to be renamed
// over the file it replaces once whole: removed if the program ends before
// that, however it ends (the fatal stop, Ctrl-Break, a signal, a window
// closed), so that no half-written file is left behind.
#pragma once

// The temporary file is the one at path (a name on disk, as the program's
// current directory finds it); none until then.
void remember_temporary_file(const char* path);
// It was put in place (or removed): nothing to remove any more.
void forget_temporary_file();
// The path remembered, or nullptr.
const char* temporary_file();
// Removes the temporary file, if one is remembered. Async-signal-safe: the
// hosts call it on their way out, run_program when a program has ended.
void remove_temporary_file();
