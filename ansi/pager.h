// Shows one file through the interpreter inside the current window, with
// optional page stops and keyboard pause and abandon, paced like a modem
// when asked.
#pragma once

#include <cstdint>
#include <string_view>

struct pc_file;

void page_file(std::string_view file_name, uint8_t stop_row);

// page_file for a file the caller opened and closes itself: clears the
// window, streams the file, waits for a key at the end and returns it (the
// final key; an extended key's scan code stays queued).
uint8_t page_open_file(pc_file& f, uint8_t stop_row);

// The same display with nobody watching, for pictures of the file: no page
// stops, no keys, no pacing, no wait at the end.
void draw_open_file(pc_file& f);

// Every display after this streams its bytes as a modem of baud delivers
// them, baud / 10 bytes a second; 0 (the start) shows them as fast as they
// come.
void set_pacing(unsigned baud);

// The speeds a user may ask for: 0 (no pacing) or min_baud to max_baud.
inline constexpr unsigned min_baud = 300;
inline constexpr unsigned max_baud = 115200;
// A speed as typed on a command line; false for anything else.
bool parse_baud(std::string_view text, unsigned& baud);
