// qorart check: what the viewer will do with each file of a pack, found by
// reading the pack through the console's file layer and the pack's rules
// (artists, art names, descriptions, documents) as the viewer does, and by
// running every document and listed art file through the real interpreter
// on a watching console.
#pragma once

#include <ostream>
#include <string>
#include <string_view>

enum class check_format { text, json };

// Checks the pack in the folder dir and writes its findings to out. Returns
// 0 when no finding is an error, 1 when one is, and 2 when the pack cannot
// be checked at all (then "qorart: DIR: reason" goes to err). The current
// directory is the same afterwards.
int check_pack(const std::string& dir, check_format format, std::ostream& out,
               std::ostream& err);

// Told before each file of the pack is read, with its name in the pack: a
// test changes the pack there, as another program might while it is being
// checked. Unset (nullptr) in every program.
using check_step_hook = void (*)(std::string_view name, void* context);
void set_check_step_hook(check_step_hook hook, void* context);
