#include "viewer/saved_screen.h"

#include <cstring>

void save_screen() { std::memcpy(saved_screen, cell_buffer, cell_buffer_size); }

void restore_screen() {
  std::memcpy(cell_buffer, saved_screen, cell_buffer_size);
}
