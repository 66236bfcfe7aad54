// Shows one file through the interpreter inside the current window, with
// optional page stops and keyboard pause and abandon.
#pragma once

#include <cstdint>
#include <string_view>

void page_file(std::string_view file_name, uint8_t stop_row);
