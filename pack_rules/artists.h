// The pack's artists: each one's name and the two-character code that starts
// the names of their files.
#pragma once

#include "console/short_string.h"

struct artist_record {
  short_string name;
  short_string code;  // two characters
};

// The artists shown, entries 1 to artist_count of the table.
inline constexpr int artist_count = 10;
// Entry 0 ("Nobody") is what the gallery's picker gives when cancelled; its
// code matches no name.
extern const artist_record artist_table[artist_count + 1];
