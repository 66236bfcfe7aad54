#include "console/launch/work_folder.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "console/printable.h"

int enter_work_folder(const char* dir) {
  if (chdir(dir) == 0) return 0;
  const int err = errno;
  std::fprintf(stderr, "%s: %s: %s\n", program_invocation_short_name,
               printable_name(dir).c_str(), std::strerror(err));
  return 1;
}
