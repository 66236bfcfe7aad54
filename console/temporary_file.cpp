#include "console/temporary_file.h"

#include <unistd.h>

#include <csignal>
#include <cstring>

namespace {

// Read by signal handlers: written only while remembered is clear.
char remembered_path[4096];
volatile sig_atomic_t remembered = 0;

}  // namespace

void remember_temporary_file(const char* path) {
  remembered = 0;
  std::strncpy(remembered_path, path, sizeof remembered_path - 1);
  remembered_path[sizeof remembered_path - 1] = '\0';
  remembered = 1;
}

void forget_temporary_file() { remembered = 0; }

const char* temporary_file() { return remembered ? remembered_path : nullptr; }

void remove_temporary_file() {
  if (!remembered) return;
  remembered = 0;
  unlink(remembered_path);
}
