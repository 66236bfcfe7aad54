// Small operations on top of the console that several screens share:
// palette fades, rectangle fills, placed text, clearing, upper-casing.
#pragma once

#include <cstdint>
#include <string_view>

#include "console/screen.h"
#include "console/short_string.h"

// 64 entries, one per colour register 0..63, red, green, blue (6-bit). All
// zero until the first save_palette. Kept in the console's record, so that
// a reset of the console clears it too.
inline auto& saved_palette = console.saved_palette;

void save_palette();
void set_brightness(uint8_t level);
void fade_in(uint8_t step);
void fade_out(uint8_t step);

void fill_rect(int x1, int y1, int x2, int y2, uint8_t ch);
void write_at(int column, int row, std::string_view text);
void clear_screen();

short_string upper_text(std::string_view s);
uint8_t upper_char(uint8_t c);
