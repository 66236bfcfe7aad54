#include "console/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "console/cp437.h"
#include "console/host.h"
#include "console/screen.h"
#include "console/screen_helpers.h"
#include "console/temporary_file.h"
#include "console/utf8.h"

namespace {

constexpr std::size_t disk_name_max = 256 * 3 + 1;

bool same_name_any_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (upper_char(static_cast<uint8_t>(a[i])) !=
        upper_char(static_cast<uint8_t>(b[i])))
      return false;
  return true;
}

// Reads the current directory a chunk at a time without allocating; calls
// f(disk_name, d_type) for each entry and stops when f returns true.
template <typename F>
bool scan_directory(F f) {
  static char chunk[32768];
  const int dfd = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd < 0) return false;
  for (;;) {
    const long n = syscall(SYS_getdents64, dfd, chunk, sizeof chunk);
    if (n <= 0) break;
    for (long off = 0; off < n;) {
      struct linux_dirent64 {
        ino64_t d_ino;
        off64_t d_off;
        unsigned short d_reclen;
        unsigned char d_type;
        char d_name[1];
      };
      auto* d = reinterpret_cast<linux_dirent64*>(chunk + off);
      off += d->d_reclen;
      if (f(static_cast<const char*>(d->d_name), d->d_type)) {
        close(dfd);
        return true;
      }
    }
  }
  close(dfd);
  return false;
}

// The name on disk for a program's name: the exact spelling if there is
// one, else an entry that differs only in case, else the spelling as given.
void resolve_disk_name(std::string_view pc_name, char* out) {
  to_disk_name(pc_name, out, disk_name_max);
  struct stat st;
  if (lstat(out, &st) == 0) return;
  scan_directory([&](const char* disk, unsigned char) {
    short_string n;
    if (!from_disk_name(disk, n) || !same_name_any_case(n.view(), pc_name))
      return false;
    std::strncpy(out, disk, disk_name_max - 1);
    out[disk_name_max - 1] = '\0';
    return true;
  });
}

[[noreturn]] void stop(int error, const char* operation, const pc_file& f) {
  fatal_io_stop(error, operation, f.name.view());
}

int read_error(int err) {
  const int e = io_error_from_errno(err);
  return e == io_access_denied && err != EACCES ? io_disk_read_error : e;
}

int write_error(int err) {
  switch (err) {
    case EROFS:
      return io_write_protected;
    case EBADF:
      return io_file_not_open;
    default:
      return io_disk_write_error;
  }
}

// Refills the read buffer; returns the error number, 0 also at the end.
int refill(pc_file& f) {
  if (f.fd < 0) return io_file_not_open;
  f.pos = 0;
  f.len = 0;
  for (;;) {
    const ssize_t n = read(f.fd, f.buf, sizeof f.buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return read_error(errno);
    if (n == 0) f.at_physical_end = true;
    f.len = static_cast<std::size_t>(n);
    return io_ok;
  }
}

// 0..255 for the next byte without taking it, -1 at the physical end, or
// -(error + 2) after a read failure.
int peek(pc_file& f) {
  if (f.pos < f.len) return f.buf[f.pos];
  if (f.at_physical_end) return -1;
  if (const int e = refill(f)) return -(e + 2);
  return f.pos < f.len ? f.buf[f.pos] : -1;
}

void start(pc_file& f, int fd, std::string_view name, bool writing) {
  f.fd = fd;
  f.writing = writing;
  f.name.assign(name);
  f.pos = f.len = 0;
  f.at_physical_end = false;
}

}  // namespace

int io_error_from_errno(int err) {
  switch (err) {
    case 0:
      return io_ok;
    case ENOENT:
      return io_file_not_found;
    case ENOTDIR:
    case ENAMETOOLONG:
      return io_path_not_found;
    case EMFILE:
    case ENFILE:
      return io_too_many_open_files;
    case EROFS:
      return io_write_protected;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return io_disk_write_error;
    case EIO:
      return io_disk_read_error;
    case EBADF:
      return io_file_not_open;
    default:
      return io_access_denied;
  }
}

void to_disk_name(std::string_view pc_name, char* out, std::size_t out_size) {
  std::size_t n = 0;
  for (char ch : pc_name) {
    char utf8[4];  // as utf8_encode may write
    const uint8_t c = static_cast<uint8_t>(ch);
    const std::size_t k = c < 0x80 ? utf8_encode(c, utf8) : cp437_utf8(c, utf8);
    if (n + k + 1 > out_size) break;
    std::memcpy(out + n, utf8, k);
    n += k;
  }
  out[n] = '\0';
}

bool from_disk_name(const char* disk_name, short_string& pc_name) {
  pc_name.clear();
  // Only the shortest form spells a character: an overlong one would be a
  // second disk spelling of the same name.
  for (std::string_view rest = disk_name; !rest.empty();) {
    const utf8_char ch = utf8_decode(rest);
    if (ch.size == 0) return false;
    const int c = unicode_to_cp437(ch.code);
    if (c < 0 || pc_name.len == 255) return false;
    pc_name.push_back(static_cast<char>(c));
    rest.remove_prefix(ch.size);
  }
  return true;
}

listing_fit listing_name(const char* disk_name, short_string& pc_name) {
  if (!from_disk_name(disk_name, pc_name) || pc_name.len == 0)
    return listing_fit::no_pc_spelling;
  // No PC file name holds a control byte; drawn, it would act.
  for (std::size_t i = 0; i < pc_name.len; ++i)
    if (pc_name[i] < 32) return listing_fit::control_byte;
  if (pc_name.len > pc_name_limit) return listing_fit::too_long;
  return listing_fit::fits;
}

int open_plain_file(pc_file& f, const char* path, std::string_view name) {
  // Non-blocking so that a FIFO named like a document cannot hang the open.
  const int fd = open(path, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return errno;
  // Only a plain file has an end: a device or FIFO named like a file
  // (QORVIEW.CFG linked to /dev/zero) would be read for ever.
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    return not_a_plain_file;
  }
  fcntl(fd, F_SETFL, 0);
  start(f, fd, name, false);
  return 0;
}

int try_open_read(pc_file& f, std::string_view name) {
  char disk[disk_name_max];
  resolve_disk_name(name, disk);
  const int e = open_plain_file(f, disk, name);
  return e == not_a_plain_file ? io_access_denied : io_error_from_errno(e);
}

void open_read(pc_file& f, std::string_view name) {
  if (const int e = try_open_read(f, name)) {
    f.name.assign(name);
    stop(e, "open", f);
  }
}

bool can_open_read(std::string_view name) {
  static pc_file probe;
  if (try_open_read(probe, name) != io_ok) return false;
  close_file(probe);
  return true;
}

int try_create(pc_file& f, std::string_view name) {
  char disk[disk_name_max];
  resolve_disk_name(name, disk);
  // As for reading: non-blocking, so that a FIFO cannot hang the open, and
  // nothing but a plain file is written (a device or FIFO would swallow the
  // lines). Emptied only once it is known to be one.
  constexpr int flags =
      O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW;
  int fd = open(disk, flags);
  if (fd < 0 && errno == ELOOP) {
    // A link. A pack folder comes from an archive, and a link in it must
    // never make a program rewrite a file elsewhere: a link to a plain file
    // is replaced by a plain file of its own; a link to anything else is
    // refused as that thing would be.
    struct stat target;
    if (stat(disk, &target) != 0 || !S_ISREG(target.st_mode))
      return io_access_denied;
    if (unlink(disk) != 0) return io_error_from_errno(errno);
    errno = ENOENT;
  }
  // A new file is made where the name stands.
  if (fd < 0 && errno == ENOENT)
    fd = open(disk, flags | O_CREAT | O_EXCL, 0666);
  if (fd < 0) return io_error_from_errno(errno);
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    return io_access_denied;
  }
  if (ftruncate(fd, 0) != 0) {
    const int err = errno;
    close(fd);
    return io_error_from_errno(err);
  }
  fcntl(fd, F_SETFL, 0);
  start(f, fd, name, true);
  return io_ok;
}

void create_file(pc_file& f, std::string_view name) {
  if (const int e = try_create(f, name)) {
    f.name.assign(name);
    stop(e, "create", f);
  }
}

namespace {

// try_create_new, with errno's number for a failure.
int create_new(pc_file& f, std::string_view name, int mode) {
  char disk[disk_name_max];
  to_disk_name(name, disk, sizeof disk);
  const int fd = open(
      disk, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY,
      mode < 0 ? 0666 : static_cast<mode_t>(mode));
  if (fd < 0) return errno;
  // The umask took bits away at the open; never more than mode, then
  // exactly mode.
  if (mode >= 0 && fchmod(fd, static_cast<mode_t>(mode)) != 0) {
    const int err = errno;
    close(fd);
    unlink(disk);
    return err;
  }
  start(f, fd, name, true);
  return 0;
}

}  // namespace

int try_create_new(pc_file& f, std::string_view name, int mode) {
  return io_error_from_errno(create_new(f, name, mode));
}

int permission_bits(const pc_file& f) {
  struct stat st;
  if (f.fd < 0) stop(io_file_not_open, "read", f);
  if (fstat(f.fd, &st) != 0) stop(read_error(errno), "read", f);
  return static_cast<int>(st.st_mode & 0777);
}

bool at_end_of_text(pc_file& f) {
  const int c = peek(f);
  if (c < -1) stop(-c - 2, "read", f);
  return c == -1 || c == 26;
}

uint8_t read_byte(pc_file& f) {
  const int c = peek(f);
  if (c < -1) stop(-c - 2, "read", f);
  if (c == -1) stop(io_disk_read_error, "read", f);
  ++f.pos;
  return static_cast<uint8_t>(c);
}

std::span<const uint8_t> text_ahead(pc_file& f, std::size_t max) {
  if (at_end_of_text(f)) return {};
  const uint8_t* next = f.buf + f.pos;
  const std::size_t n = std::min(max, f.len - f.pos);
  const void* mark = std::memchr(next, 26, n);
  return {next, mark ? static_cast<const uint8_t*>(mark) : next + n};
}

int try_read_line(pc_file& f, short_string& line) {
  line.clear();
  for (;;) {
    const int c = peek(f);
    if (c < -1) return -c - 2;
    if (c == -1 || c == 26) return io_ok;
    ++f.pos;
    if (c == 13) {
      const int next = peek(f);
      if (next < -1) return -next - 2;
      if (next == 10) ++f.pos;
      return io_ok;
    }
    if (c == 10) return io_ok;
    line.push_back(static_cast<char>(c));
  }
}

void read_line(pc_file& f, short_string& line) {
  if (const int e = try_read_line(f, line)) stop(e, "read", f);
}

void write_file(pc_file& f, std::string_view bytes) {
  if (f.fd < 0 || !f.writing) stop(io_file_not_open, "write", f);
  while (!bytes.empty()) {
    const ssize_t n = write(f.fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) stop(write_error(n < 0 ? errno : ENOSPC), "write", f);
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

void sync_file(pc_file& f) {
  if (f.fd < 0) stop(io_file_not_open, "write", f);
  if (fsync(f.fd) != 0 && errno != EINVAL) stop(write_error(errno), "write", f);
}

int try_close(pc_file& f) {
  if (f.fd < 0) return io_file_not_open;
  const int r = close(f.fd);
  const int err = errno;
  f.fd = -1;
  if (r != 0 && err != EINTR)
    return f.writing ? write_error(err) : read_error(err);
  return io_ok;
}

void close_file(pc_file& f) {
  if (const int e = try_close(f)) stop(e, "close", f);
}

void rename_file(std::string_view from, std::string_view to) {
  char a[disk_name_max], b[disk_name_max];
  resolve_disk_name(from, a);
  resolve_disk_name(to, b);
  if (rename(a, b) != 0)
    fatal_io_stop(io_error_from_errno(errno), "rename", from);
  // In its place: no longer a temporary file.
  if (const char* temporary = temporary_file())
    if (std::strcmp(a, temporary) == 0) forget_temporary_file();
}

void remove_stale_entry(std::string_view name) {
  char disk[disk_name_max];
  to_disk_name(name, disk, sizeof disk);
  struct stat st;
  if (lstat(disk, &st) != 0) return;
  if (S_ISLNK(st.st_mode) || (S_ISREG(st.st_mode) && st.st_uid == geteuid()))
    unlink(disk);
}

int writable_file_mode(std::string_view name) {
  char disk[disk_name_max];
  resolve_disk_name(name, disk);
  struct stat st;
  if (stat(disk, &st) != 0 || !S_ISREG(st.st_mode) ||
      faccessat(AT_FDCWD, disk, W_OK, AT_EACCESS) != 0)
    return -1;
  return static_cast<int>(st.st_mode & 0777);
}

int try_create_temporary(pc_file& f, std::string_view name, int mode) {
  int err = create_new(f, name, mode);
  // Six of 36 characters: a name no other run picks, tried afresh in the
  // unlikely case one did.
  static constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  for (int attempt = 0; err == EEXIST && attempt < 100; ++attempt) {
    uint8_t random[6] = {};
    if (getrandom(random, sizeof random, GRND_NONBLOCK) != sizeof random)
      return io_error_from_errno(EEXIST);
    short_string unique;
    unique.assign(name);
    unique.push_back('.');
    for (uint8_t r : random) unique.push_back(alphabet[r % 36]);
    err = create_new(f, unique.view(), mode);
  }
  if (err) return io_error_from_errno(err);
  char disk[disk_name_max];
  to_disk_name(f.name.view(), disk, sizeof disk);
  remember_temporary_file(disk);
  return io_ok;
}

folder_lock::folder_lock() {
  fd_ = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd_ < 0) return;
  // A save takes milliseconds; one that holds the lock for seconds is
  // stuck (or hostile) and not worth waiting for.
  constexpr int tries = 300;
  const timespec pause = {0, 10 * 1000 * 1000};
  for (int i = 0; i < tries; ++i) {
    if (flock(fd_, LOCK_EX | LOCK_NB) == 0) {
      held_ = true;
      return;
    }
    if (errno != EWOULDBLOCK && errno != EINTR) return;
    nanosleep(&pause, nullptr);
  }
}

folder_lock::~folder_lock() {
  if (fd_ >= 0) close(fd_);  // and the lock with it
}

// Directory listing: read at find_first into fixed storage, sorted by name,
// then handed out one entry per find_next. A directory with more entries
// than the storage holds is read in batches: each batch holds the smallest
// names after the last one handed out, so every entry comes, in order.
namespace {

constexpr int listing_capacity = 4096;
// What a PC's directory search reports when no entry is left.
constexpr int no_more_files = 18;
struct listed {
  char name[13];
  uint8_t len;
  bool is_dir;
};
listed listing[listing_capacity];
int listing_order[listing_capacity];
int listing_count = 0;
int listing_next = 0;
bool listing_more = false;  // entries after this batch remain
short_string listing_pattern;
uint8_t listing_mask = 0;
short_string listing_last;  // the last name handed out

bool wildcard_match(std::string_view pat, std::string_view name) {
  // DOS habit: "*.*" is every name, with or without a dot.
  if (pat == "*.*" || pat == "*") return true;
  std::size_t p = 0, n = 0, star = std::string_view::npos, mark = 0;
  while (n < name.size()) {
    if (p < pat.size() &&
        (pat[p] == '?' || upper_char(static_cast<uint8_t>(pat[p])) ==
                              upper_char(static_cast<uint8_t>(name[n])))) {
      ++p;
      ++n;
    } else if (p < pat.size() && pat[p] == '*') {
      star = p++;
      mark = n;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      n = ++mark;
    } else {
      return false;
    }
  }
  while (p < pat.size() && pat[p] == '*') ++p;
  return p == pat.size();
}

std::string_view listed_name(int i) {
  return std::string_view(listing[i].name, listing[i].len);
}

bool name_before(int a, int b) { return listed_name(a) < listed_name(b); }

// Reads the next batch: the smallest matching names after listing_last
// (after nothing when after_last is false).
void fill_listing(bool after_last) {
  listing_count = 0;
  listing_next = 0;
  listing_more = false;
  scan_directory([&](const char* disk, unsigned char type) {
    short_string n;
    if (listing_name(disk, n) != listing_fit::fits) return false;
    if (after_last && !(n.view() > listing_last.view())) return false;
    bool dir = type == DT_DIR;
    if (type == DT_UNKNOWN || type == DT_LNK) {
      struct stat st;
      dir = stat(disk, &st) == 0 && S_ISDIR(st.st_mode);
    }
    if (dir && !(listing_mask & 0x10)) return false;
    if (!wildcard_match(listing_pattern.view(), n.view())) return false;
    int slot;
    if (listing_count < listing_capacity) {
      slot = listing_count;
      listing_order[listing_count++] = slot;
    } else {
      // Full: the largest name so far makes room for a smaller one.
      listing_more = true;
      if (!(n.view() < listed_name(listing_order[0]))) return false;
      std::pop_heap(listing_order, listing_order + listing_count, name_before);
      slot = listing_order[listing_count - 1];
    }
    listed& e = listing[slot];
    std::memcpy(e.name, n.data, n.len);
    e.len = n.len;
    e.is_dir = dir;
    std::push_heap(listing_order, listing_order + listing_count, name_before);
    return false;
  });
  std::sort(listing_order, listing_order + listing_count, name_before);
}

}  // namespace

int find_first(std::string_view pattern, uint8_t mask, short_string& name) {
  listing_pattern.assign(pattern);
  listing_mask = mask;
  fill_listing(false);
  return find_next(name);
}

int find_next(short_string& name) {
  if (listing_next >= listing_count && listing_more) fill_listing(true);
  if (listing_next >= listing_count) return no_more_files;
  name.assign(listed_name(listing_order[listing_next++]));
  listing_last = name;
  return 0;
}
