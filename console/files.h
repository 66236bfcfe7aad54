// Files of the current directory with PC semantics: code page 437 names
// (stored as UTF-8 on disk), lookup whatever the case of the name on disk,
// PC run-time error numbers, text read as short-string lines.
//
// Two layers: try_* report an error number (0 = success) for the few places
// where a program handles a failure itself; the others check the I/O status
// and make any failure the fatal I/O stop.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "console/short_string.h"

// PC run-time error numbers.
enum io_error : int {
  io_ok = 0,
  io_file_not_found = 2,
  io_path_not_found = 3,
  io_too_many_open_files = 4,
  io_access_denied = 5,
  io_disk_read_error = 100,
  io_disk_write_error = 101,
  io_file_not_open = 103,
  io_write_protected = 150,
};

// errno of an open, create, erase or rename to the PC number.
int io_error_from_errno(int err);

struct pc_file {
  int fd = -1;
  bool writing = false;
  short_string name;  // as the program named it, for error places
  // Read side: a buffer so that byte and line reads cost no system call
  // each, and a file shown costs one a 64 KB.
  uint8_t buf[65536];
  std::size_t pos = 0;
  std::size_t len = 0;
  bool at_physical_end = false;
};

inline bool is_open(const pc_file& f) { return f.fd >= 0; }

// Name on disk (UTF-8) of a code page 437 name, and back. from_disk_name
// fails (returns false) for a name that is not valid UTF-8 (overlong forms
// included), has no code page 437 spelling or is longer than 255 bytes.
void to_disk_name(std::string_view pc_name, char* out, std::size_t out_size);
bool from_disk_name(const char* disk_name, short_string& pc_name);

// Whether the directory listing delivers an entry of this name on disk (as
// pc_name), and why not: a PC file name is at most pc_name_limit characters
// of code page 437, none of them a control byte.
inline constexpr std::size_t pc_name_limit = 12;
enum class listing_fit : uint8_t {
  fits,
  no_pc_spelling,
  control_byte,
  too_long,
};
listing_fit listing_name(const char* disk_name, short_string& pc_name);

// Opening for reading finds the file whatever the case of its name on disk.
int try_open_read(pc_file& f, std::string_view name);
void open_read(pc_file& f, std::string_view name);
// Opens path (as it is: no name lookup) for reading if it is a plain file;
// name is what error places call it. Returns 0, the errno of a failed
// open, or not_a_plain_file.
inline constexpr int not_a_plain_file = -1;
int open_plain_file(pc_file& f, const char* path, std::string_view name);
// Whether name opens for reading; leaves no file open. Closing is checked.
bool can_open_read(std::string_view name);
// Creates or empties; reuses an existing name that differs only in case.
// Never waits and writes only plain files: anything else in the name's
// place (a folder, FIFO, device, a link to one or to nothing) is error 5.
int try_create(pc_file& f, std::string_view name);
void create_file(pc_file& f, std::string_view name);
// Creates a new file only: never follows a symbolic link, never opens a file
// that is already there. With a mode (0 to 0777) the file has exactly those
// permission bits, and never more on the way.
int try_create_new(pc_file& f, std::string_view name, int mode = -1);
// The permission bits (0 to 0777) of an open file. Checked.
int permission_bits(const pc_file& f);

// End of text: no byte left, or the next byte is 26. Checked.
bool at_end_of_text(pc_file& f);
// Next byte; call only when not at_end_of_text. Checked.
uint8_t read_byte(pc_file& f);
// The next bytes of text, at most max, as far as the buffer holds them:
// read_byte of each in turn, none of them 26, and nothing taken yet (see
// take_text). Empty at the end of text. Checked.
std::span<const uint8_t> text_ahead(pc_file& f, std::size_t max);
// Takes n bytes that text_ahead gave.
inline void take_text(pc_file& f, std::size_t n) { f.pos += n; }
// One line up to CR LF (or a lone CR / LF, or the end of text): the first
// 255 bytes are kept, the rest skipped. Checked.
void read_line(pc_file& f, short_string& line);
// Like read_line, but reports the error number instead of stopping.
int try_read_line(pc_file& f, short_string& line);

// Writes go straight to the file, so that whatever a program has written is
// there even if it is stopped the next moment. Checked.
void write_file(pc_file& f, std::string_view bytes);
// Forces written data to the disk (fsync). Checked.
void sync_file(pc_file& f);
void close_file(pc_file& f);
int try_close(pc_file& f);

// Renames over an existing target in one step. Checked.
void rename_file(std::string_view from, std::string_view to);

// Removes a leftover entry at name before try_create_new: a symbolic link or
// a regular file of this user's; anything else is left for the create to
// fail on. Reports nothing.
void remove_stale_entry(std::string_view name);

// The permission bits (0 to 0777) of the plain file at name (found whatever
// its case, through a link) when this user may write it; -1 when there is
// none, or it is something else, or it may not be written.
int writable_file_mode(std::string_view name);

// A file that is to replace another once it is whole (rename_file puts it
// in place) is written under a temporary name, as the program's temporary
// file (console/temporary_file.h): if the program ends before the rename,
// however it ends, the file goes. Created as try_create_new creates; when
// something stands at name already (another's leftover, another run's
// file), at a unique name beside it instead: name, a full stop and six
// letters or digits. f.name is the name used.
int try_create_temporary(pc_file& f, std::string_view name, int mode);

// Saves in one folder take turns: an advisory lock on the current
// directory for as long as this lives. Another save is waited for a few
// seconds at most; a lock held longer, or a directory that cannot be
// locked, leaves held() false and the save goes on without it.
class folder_lock {
 public:
  folder_lock();
  ~folder_lock();
  folder_lock(const folder_lock&) = delete;
  folder_lock& operator=(const folder_lock&) = delete;
  bool held() const { return held_; }

 private:
  int fd_ = -1;
  bool held_ = false;
};
