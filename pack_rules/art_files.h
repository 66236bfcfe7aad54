// Which names of the pack are art, and whose: an artist's code at the start,
// the pack's extension at the end, in any case. The gallery lists the first
// of them in listing order, up to file_table_capacity an artist.
#pragma once

#include <string_view>

inline constexpr std::string_view art_extension = ".QOR";
inline constexpr int file_table_capacity = 21;

// Whether the name ends in art_extension, in any case.
bool has_art_extension(std::string_view name);
// Whether the gallery lists a file of this name for the artist of this code.
bool is_art_file(std::string_view name, std::string_view code);
