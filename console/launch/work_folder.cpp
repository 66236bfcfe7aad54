#include "console/launch/work_folder.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

int enter_work_folder(const char* dir) {
  if (chdir(dir) == 0) return 0;
  const int err = errno;
  std::fprintf(stderr, "%s: %s: %s\n", program_invocation_short_name, dir,
               std::strerror(err));
  return 1;
}
