#include "art/output_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

namespace {

// The temporary file being written, for the signal handlers: a picture
// interrupted by Ctrl-C or a termination leaves nothing behind.
char pending[4096];

void on_ending_signal(int sig) {
  const int saved_errno = errno;
  if (pending[0]) unlink(pending);
  raise(sig);  // SA_RESETHAND put the default back
  errno = saved_errno;
}

void install_cleanup() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  struct sigaction sa = {};
  sigemptyset(&sa.sa_mask);
  sa.sa_handler = on_ending_signal;
  sa.sa_flags = SA_RESETHAND;
  for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE}) {
    struct sigaction old;
    // A signal ignored by whoever started us stays ignored.
    if (sigaction(sig, nullptr, &old) == 0 && old.sa_handler == SIG_IGN)
      continue;
    sigaction(sig, &sa, nullptr);
  }
}

mode_t file_mode() {
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

}  // namespace

output_file::~output_file() { discard(); }

bool output_file::open(const std::string& target, std::string& reason) {
  discard();
  direct_ = false;
  path_ = target;
  if (target == "-") {
    stream_ = stdout;
    return true;
  }
  struct stat st;
  if (stat(target.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    // A device or a pipe (-o /dev/null, -o /dev/stdout) is written as it
    // is: a file renamed over it would take its place in the folder.
    stream_ = std::fopen(target.c_str(), "wb");
    if (!stream_) {
      reason = std::strerror(errno);
      return false;
    }
    direct_ = true;
    return true;
  }
  // A link to a picture replaces the picture it points to and stays a link.
  std::string path = target;
  if (char* real = realpath(target.c_str(), nullptr)) {
    path = real;
    std::free(real);
  }
  path_ = path;
  const auto slash = path.rfind('/');
  const std::string dir =
      slash == std::string::npos ? "" : path.substr(0, slash + 1);
  const std::string name =
      slash == std::string::npos ? path : path.substr(slash + 1);
  std::string temp = dir + "." + name + ".XXXXXX";
  if (temp.size() >= sizeof pending) {
    reason = std::strerror(ENAMETOOLONG);
    return false;
  }
  install_cleanup();
  const int fd = mkstemp(temp.data());
  if (fd < 0) {
    reason = std::strerror(errno);
    return false;
  }
  std::memcpy(pending, temp.c_str(), temp.size() + 1);
  temp_ = temp;
  fchmod(fd, file_mode());
  stream_ = fdopen(fd, "wb");
  if (!stream_) {
    reason = std::strerror(errno);
    close(fd);
    discard();
    return false;
  }
  return true;
}

bool output_file::commit(std::string& reason) {
  if (stream_ == stdout || direct_) {
    std::FILE* f = stream_;
    stream_ = nullptr;
    errno = 0;
    const bool flushed = std::fflush(f) == 0 && !std::ferror(f);
    int err = flushed ? 0 : (errno ? errno : EIO);
    if (f != stdout && std::fclose(f) != 0 && !err) err = errno;
    if (!err) return true;
    reason = std::strerror(err);
    return false;
  }
  errno = 0;
  int err = 0;
  if (std::fflush(stream_) != 0 || std::ferror(stream_))
    err = errno ? errno : EIO;
  if (std::fclose(stream_) != 0 && !err) err = errno;
  stream_ = nullptr;
  if (!err && std::rename(temp_.c_str(), path_.c_str()) != 0) err = errno;
  if (err) {
    reason = std::strerror(err);
    discard();
    return false;
  }
  pending[0] = '\0';
  temp_.clear();
  return true;
}

void output_file::discard() {
  if (stream_ && stream_ != stdout) std::fclose(stream_);
  stream_ = nullptr;
  if (!temp_.empty()) {
    unlink(temp_.c_str());
    pending[0] = '\0';
    temp_.clear();
  }
}

bool same_file(const std::string& a, const std::string& b) {
  struct stat sa, sb;
  return stat(a.c_str(), &sa) == 0 && stat(b.c_str(), &sb) == 0 &&
         sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}
