// The menu screen's command loop: moves along the bar, pull-downs, item
// actions, the help screen, the row toggle and the exit question.
#pragma once

#include <cstdint>

extern uint8_t last_item;
extern uint8_t last_key;

[[noreturn]] void run_menus();
[[noreturn]] void command_loop();
void confirm_exit();
void show_help();
void toggle_rows();
