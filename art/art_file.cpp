#include "art/art_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "console/files.h"

bool open_art_file(pc_file& f, const std::string& path, std::string& reason) {
  const int fd =
      open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) {
    reason = std::strerror(errno);
    return false;
  }
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    reason = "not a plain file";
    return false;
  }
  fcntl(fd, F_SETFL, 0);
  open_descriptor(f, fd, path);
  return true;
}
