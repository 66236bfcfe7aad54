#include "art/readings/art_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "console/files.h"

namespace {

// Standard input as a file that reads at any offset and maps: itself when
// it is a plain file read from its start, else a copy in memory. -1 until
// it is first asked for; kept open for the run.
int input_copy = -1;
std::string input_failure;

int copy_of_standard_input() {
  struct stat st;
  if (fstat(STDIN_FILENO, &st) == 0 && S_ISREG(st.st_mode) &&
      lseek(STDIN_FILENO, 0, SEEK_CUR) == 0)
    return fcntl(STDIN_FILENO, F_DUPFD_CLOEXEC, 0);
  const int copy = memfd_create("stdin", MFD_CLOEXEC);
  if (copy < 0) return -1;
  static char block[1 << 16];
  long long total = 0;
  for (;;) {
    const ssize_t n = read(STDIN_FILENO, block, sizeof block);
    if (n < 0 && errno == EINTR) continue;
    if (n == 0) return copy;
    int e = n < 0 ? errno : 0;
    total += n;
    if (!e && total > max_standard_input) e = EFBIG;
    errno = 0;
    if (!e && write(copy, block, static_cast<std::size_t>(n)) != n)
      e = errno ? errno : ENOSPC;
    if (e) {
      close(copy);
      errno = e;
      return -1;
    }
  }
}

}  // namespace

void forget_standard_input() {
  if (input_copy >= 0) close(input_copy);
  input_copy = -1;
  input_failure.clear();
}

bool open_art_file(pc_file& f, const std::string& path, std::string& reason) {
  std::string disk_path = path;
  if (path == standard_input) {
    if (input_copy < 0 && input_failure.empty()) {
      input_copy = copy_of_standard_input();
      if (input_copy < 0)
        input_failure = errno == EFBIG
                            ? "more than " +
                                  std::to_string(max_standard_input >> 20) +
                                  " MB: give it as a file"
                            : std::strerror(errno);
    }
    if (input_copy < 0) {
      reason = input_failure;
      return false;
    }
    // A description of its own each time, at its own offset.
    disk_path = "/proc/self/fd/" + std::to_string(input_copy);
  }
  const int e = open_plain_file(f, disk_path.c_str(), path);
  if (e == 0) return true;
  reason = e == not_a_plain_file ? "not a plain file" : std::strerror(e);
  return false;
}
