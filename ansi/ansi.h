// The viewer's ANSI escape interpreter: one state for the whole run, fed a
// byte at a time, drawing on the console.
#pragma once

#include <cstdint>

void ansi_init();
void ansi_put(uint8_t b);
