// The report of a file that cannot be opened, shared by the document view
// and the gallery.
#pragma once

#include <string_view>

// The upper-cased name and " not found", bright white on black, centred on
// the middle row of the window.
void write_not_found(std::string_view file_name);
