// qorart's commands. Each returns the exit status: 0, 1 when a FILE could
// not be done (the others still are), 2 for a bad command line.
#pragma once

#include "art/options.h"

extern const art_command png_command;
extern const art_command text_command;
extern const art_command html_command;
// show and view run on the host on_host gives them.
extern const art_command show_command;
extern const art_command view_command;
// What SAUCE says of each file and what qorart will do with it.
extern const art_command info_command;
// 0 with no error finding, 1 with one, 2 when the pack cannot be checked.
extern const art_command check_command;
