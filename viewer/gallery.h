// The art gallery: artist picker, the artist's file list with descriptions,
// and an art file shown on the full screen.
#pragma once

#include <cstdint>

#include "console/short_string.h"
#include "pack_rules/art_files.h"
#include "pack_rules/artists.h"

// The highlighted artist, 1..10; kept for the whole run.
extern uint8_t selected_artist;
// The highlighted file, 1..file_count.
extern uint8_t selected_file;

// The listed files of the artist last picked, in listing order.
extern short_string file_table[file_table_capacity + 1];  // 1-based
extern uint8_t file_count;
// The first file shown when the list is longer than the work area holds.
extern uint8_t first_file;

// Returns when the picker ends with Esc, Left or Right; last_key then holds
// 27, 0x4B or 0x4D.
void open_gallery(uint8_t& last_key);
artist_record pick_artist(uint8_t& last_key);
void list_artist_files(const artist_record& artist);

void draw_panel(int left, int n);
void draw_artist_names();
void draw_file_rows();
