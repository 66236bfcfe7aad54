// The art gallery: artist picker, the artist's file list with descriptions,
// and an art file shown on the full screen.
#pragma once

#include <cstdint>

#include "pack_rules/artists.h"
#include "viewer/viewer_state.h"

// The gallery's part of the viewer's record.
inline auto& selected_artist = viewer.selected_artist;
inline auto& selected_file = viewer.selected_file;
inline auto& file_table = viewer.file_table;
inline auto& file_count = viewer.file_count;
inline auto& first_file = viewer.first_file;

// Returns when the picker ends with Esc, Left or Right; last_key then holds
// 27, 0x4B or 0x4D.
void open_gallery(uint8_t& last_key);
artist_record pick_artist(uint8_t& last_key);
void list_artist_files(const artist_record& artist);

void draw_panel(int left, int n);
void draw_artist_names();
void draw_file_rows();
