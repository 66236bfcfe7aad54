#include "art/output_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include "console/ending_signals.h"
#include "console/temporary_file.h"

namespace {

// However a signal ends the run, the picture being written goes with it.
void on_ending_signal(int sig) {
  const int saved_errno = errno;
  remove_temporary_file();
  raise(sig);  // SA_RESETHAND put the default back
  errno = saved_errno;
}

void install_cleanup() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  // A file-size limit makes the write fail, as a full disk does: that
  // picture is said and the others still done.
  signal(SIGXFSZ, SIG_IGN);
  catch_ending_signals(on_ending_signal);
}

mode_t file_mode() {
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

bool same_inode(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

}  // namespace

output_file::~output_file() { discard(); }

bool output_file::open(const std::string& target, output_kind kind,
                       std::string& reason) {
  discard();
  direct_ = false;
  path_ = target;
  struct stat st;
  if (kind == output_kind::made) {
    if (lstat(target.c_str(), &st) == 0 && !S_ISREG(st.st_mode) &&
        !S_ISLNK(st.st_mode)) {
      reason = "not a plain file";
      return false;
    }
  } else if (target == "-") {
    stream_ = stdout;
    return true;
  } else if (stat(target.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    // A device or a pipe (-o /dev/null, -o /dev/stdout) is written as it
    // is: a file renamed over it would take its place in the folder.
    stream_ = std::fopen(target.c_str(), "wb");
    if (!stream_) {
      reason = std::strerror(errno);
      return false;
    }
    direct_ = true;
    return true;
  } else if (char* real = realpath(target.c_str(), nullptr)) {
    // A link to a picture replaces the picture it points to and stays a
    // link.
    path_ = real;
    std::free(real);
  }
  const auto slash = path_.rfind('/');
  const std::string dir =
      slash == std::string::npos ? "" : path_.substr(0, slash + 1);
  const std::string name =
      slash == std::string::npos ? path_ : path_.substr(slash + 1);
  std::string temp = dir + "." + name + ".XXXXXX";
  // The signal handlers remove the temporary file by a name they cannot
  // shorten.
  if (temp.size() >= PATH_MAX) {
    reason = std::strerror(ENAMETOOLONG);
    return false;
  }
  install_cleanup();
  // No signal between the file's making and its name being remembered,
  // where the handlers would not know to remove it.
  sigset_t all, before;
  sigfillset(&all);
  sigprocmask(SIG_BLOCK, &all, &before);
  const int fd = mkstemp(temp.data());
  const int made_errno = errno;
  if (fd >= 0) remember_temporary_file(temp.c_str());
  sigprocmask(SIG_SETMASK, &before, nullptr);
  if (fd < 0) {
    reason = std::strerror(made_errno);
    return false;
  }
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
  // A name qorart made takes the picture in place of whatever stands there,
  // a link included.
  if (!err && std::rename(temp_.c_str(), path_.c_str()) != 0) err = errno;
  if (err) {
    reason = std::strerror(err);
    discard();
    return false;
  }
  forget_temporary_file();
  temp_.clear();
  return true;
}

void output_file::discard() {
  if (stream_ && stream_ != stdout) std::fclose(stream_);
  stream_ = nullptr;
  if (!temp_.empty()) {
    remove_temporary_file();
    temp_.clear();
  }
}

bool writes_over(const std::string& path, output_kind kind,
                 const std::string& input) {
  struct stat out, in;
  if (kind == output_kind::given)
    return stat(path.c_str(), &out) == 0 && stat(input.c_str(), &in) == 0 &&
           same_inode(out, in);
  // A made name is never followed: only the entry itself, or a link to the
  // same file as the input's, is the input.
  if (lstat(path.c_str(), &out) != 0) return false;
  return (stat(input.c_str(), &in) == 0 && same_inode(out, in)) ||
         (lstat(input.c_str(), &in) == 0 && same_inode(out, in));
}
