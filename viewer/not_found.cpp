#include "viewer/not_found.h"

#include "console/screen.h"
#include "console/screen_helpers.h"
#include "viewer/attributes.h"

void write_not_found(std::string_view file_name) {
  move_cursor((80 - (static_cast<int>(file_name.size()) + 10)) / 2,
              window_bottom() / 2);
  text_attr = attr_cleared;
  write_text(upper_text(file_name));
  write_text(" not found");
}
