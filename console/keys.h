// What read_key yields for the keys the programs look at: a character as
// its byte; a key without one as 0 and then its PC scan code.
#pragma once

#include <cstdint>

inline constexpr uint8_t key_ctrl_a = 1;
inline constexpr uint8_t key_ctrl_d = 4;
inline constexpr uint8_t key_ctrl_f = 6;
inline constexpr uint8_t key_backspace = 8;
inline constexpr uint8_t key_tab = 9;
inline constexpr uint8_t key_enter = 13;
inline constexpr uint8_t key_ctrl_s = 19;
inline constexpr uint8_t key_esc = 27;

inline constexpr uint8_t scan_shift_tab = 0x0F;
inline constexpr uint8_t scan_f1 = 0x3B;
inline constexpr uint8_t scan_home = 0x47;
inline constexpr uint8_t scan_up = 0x48;
inline constexpr uint8_t scan_page_up = 0x49;
inline constexpr uint8_t scan_left = 0x4B;
inline constexpr uint8_t scan_right = 0x4D;
inline constexpr uint8_t scan_end = 0x4F;
inline constexpr uint8_t scan_down = 0x50;
inline constexpr uint8_t scan_page_down = 0x51;

// Keys no PC keyboard gives, for events a program asks its host for
// (screen_events.h), after a 0 as the extended keys.
inline constexpr uint8_t scan_wheel_up = 0xF1;
inline constexpr uint8_t scan_wheel_down = 0xF2;
inline constexpr uint8_t scan_rows_seen = 0xF3;
