// Art files named on the command line: any path, opened as it is spelt, or
// "-" for standard input.
#pragma once

#include <string>
#include <string_view>

struct pc_file;

// The FILE that stands for standard input.
inline constexpr std::string_view standard_input = "-";
// The most standard input may hold: it is kept whole (in memory, unless it
// is a plain file itself) for its SAUCE record at the end.
inline constexpr long long max_standard_input = 64ll << 20;

// Opens path for reading into f; false with reason ("No such file or
// directory", "not a plain file") when it cannot. Only a plain file has an
// end: a FIFO or a device is refused without being waited on. Standard
// input is read to its end the first time and is the same bytes each time.
bool open_art_file(pc_file& f, const std::string& path, std::string& reason);
// Lets standard input go, so that the next "-" reads it afresh: for tests
// that give a run standard input of their own.
void forget_standard_input();
