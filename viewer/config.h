// The viewer's one setting, the row count, and its file QORVIEW.CFG: read
// at start-up, rewritten by Save Options.
#pragma once

#include <string_view>

inline constexpr std::string_view config_name = "QORVIEW.CFG";
// Eight middle dots, a full stop, three middle dots: a name no pack file
// has. It exists only while save_options runs (as this name followed by a
// unique ending when something else stands at it).
inline constexpr std::string_view config_temp_name =
    "\xFA\xFA\xFA\xFA\xFA\xFA\xFA\xFA.\xFA\xFA\xFA";

// Sets 25 or 50 rows from QORVIEW.CFG; 25 when it cannot be opened.
void read_config();
// Stores the current row count in QORVIEW.CFG, keeping its other lines.
void save_options();
