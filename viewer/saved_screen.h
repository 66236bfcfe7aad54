// The copy of the screen an overlay view (help, document, art file) takes
// before it draws and puts back when it ends. Views never nest.
#pragma once

#include <cstdint>

#include "console/screen.h"

extern uint8_t saved_screen[cell_buffer_size];

void save_screen();
void restore_screen();
