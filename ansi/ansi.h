// The viewer's ANSI escape interpreter: one state for the whole run, fed a
// byte at a time, drawing on the console.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

void ansi_init();
void ansi_put(uint8_t b);
// ansi_put of each byte in turn, runs of characters drawn in one go and
// each whole sequence run as it is read, up to the end or a bell, whose
// delay calls the host: the bytes taken. A display that polls the keyboard
// after each byte polls after the last of them.
std::size_t ansi_write(std::span<const uint8_t> bytes);
