#include "console/terminal/private/terminal_type.h"

extern "C" {  // the header declares C functions without saying so
#include <unibilium.h>
}

#include <cstring>

bool can_place_cursor(const char* term) {
  if (term == nullptr || *term == '\0') return true;
  if (std::strcmp(term, "dumb") == 0) return false;
  // The same terminfo database libtermkey reads the keys from.
  unibi_term* description = unibi_from_term(term);
  if (description == nullptr) return true;
  const char* cup = unibi_get_str(description, unibi_cursor_address);
  const bool can = cup != nullptr && *cup != '\0';
  unibi_destroy(description);
  return can;
}

int terminfo_colours(const char* term) {
  if (term == nullptr || *term == '\0') return 0;
  unibi_term* description = unibi_from_term(term);
  if (description == nullptr) return 0;
  const int colours = unibi_get_num(description, unibi_max_colors);
  unibi_destroy(description);
  return colours > 0 ? colours : 0;
}
