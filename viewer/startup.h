// The viewer's entry and its one setting: start-up order, QORVIEW.CFG, the
// intro with its fades, saving the row count, and the clean exit.
#pragma once

#include <string_view>

inline constexpr std::string_view config_name = "QORVIEW.CFG";
// Eight middle dots, a full stop, three middle dots: a name no pack file
// has. It exists only while save_options runs.
inline constexpr std::string_view config_temp_name =
    "\xFA\xFA\xFA\xFA\xFA\xFA\xFA\xFA.\xFA\xFA\xFA";

[[noreturn]] void start_viewer();
void read_config();
void show_intro();
void save_options();
[[noreturn]] void exit_viewer();

// Everything the viewer keeps back to its state at program start (tests).
void reset_viewer();
