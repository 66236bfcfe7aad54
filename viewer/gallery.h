// The art gallery: artist picker, the artist's file list with descriptions,
// and an art file shown on the full screen.
#pragma once

#include <cstdint>

// Returns when the picker ends with Esc, Left or Right; last_key then holds
// 27, 0x4B or 0x4D.
void open_gallery(uint8_t& last_key);

// Back to the state the program starts with (for tests).
void reset_gallery();
