// The menu screen's command loop: moves along the bar, pull-downs, item
// actions, the help screen, the row toggle and the exit question.
#pragma once

#include "viewer/viewer_state.h"

// The command loop's part of the viewer's record.
inline auto& last_item = viewer.last_item;
inline auto& last_key = viewer.last_key;

[[noreturn]] void run_menus();
[[noreturn]] void command_loop();
void confirm_exit();
void show_help();
void toggle_rows();
