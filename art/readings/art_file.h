// Art files named on the command line: any path, opened as it is spelt.
#pragma once

#include <string>

struct pc_file;

// Opens path for reading into f; false with reason ("No such file or
// directory", "not a plain file") when it cannot. Only a plain file has an
// end: a FIFO or a device is refused without being waited on.
bool open_art_file(pc_file& f, const std::string& path, std::string& reason);
