// png and html: a picture file for each FILE, named after it.
#pragma once

#include <cstdio>
#include <string>

#include "art/options.h"
#include "art/picture/picture_source.h"

// Writes picture, drawn from the file messages call file, to out; false
// when writing failed.
using picture_writer = bool (*)(std::FILE* out, const picture_source& picture,
                                const art_options& o, const std::string& file);

// Reads each FILE of o and writes its picture with write: to FILE's base
// name with extension in the current directory, to -o OUT (with several
// files a directory), or to standard output for "-o -"; standard input
// ("-") only to -o OUT. Never over an input file, and never through a link
// or into a device at a name it made. Returns the exit status.
int make_picture_files(const art_options& o, const art_command& command,
                       const char* extension, picture_writer write);
