// The art gallery: artist picker, the artist's file list with descriptions,
// and an art file shown on the full screen.
#pragma once

#include <cstdint>
#include <string_view>

#include "console/short_string.h"

struct artist_record {
  short_string name;
  short_string code;  // two characters
};

// Entry 0 is what the picker gives when cancelled; 1..10 are shown.
extern const artist_record artist_table[11];
// The highlighted artist, 1..10; kept for the whole run.
extern uint8_t selected_artist;
// The highlighted file, 1..file_count.
extern uint8_t selected_file;

inline constexpr int file_table_capacity = 21;
// The listed files of the artist last picked, in listing order.
extern short_string file_table[file_table_capacity + 1];  // 1-based
extern uint8_t file_count;
// The first file shown when the list is longer than the work area holds.
extern uint8_t first_file;

// Whether the gallery lists a file of this name for the artist of this
// code: the code at its start and ".QOR" at its end, in any case.
bool is_art_file(std::string_view name, std::string_view code);

// Returns when the picker ends with Esc, Left or Right; last_key then holds
// 27, 0x4B or 0x4D.
void open_gallery(uint8_t& last_key);
artist_record pick_artist(uint8_t& last_key);
void list_artist_files(const artist_record& artist);
// The description an art file carries in its first line; empty when the
// file cannot be opened.
short_string file_description(std::string_view name);
// The characters of a description the file list shows; the rest is cut.
inline constexpr int description_width = 20;

void draw_panel(int left, int n);
void draw_artist_names();
void draw_file_rows();
