#include "viewer/config.h"

#include "console/files.h"
#include "console/host.h"
#include "console/screen.h"
#include "console/screen_helpers.h"

namespace {

constexpr std::string_view rows_key = "LINES=";

// A rows line: its first six characters, upper-cased, are "LINES=".
bool is_rows_line(const short_string& line) {
  return upper_text(line.view().substr(0, 6)) == rows_key;
}

// The value of a rows line as a number: characters 7 and 8 only, decimal,
// an optional sign. False when they are no number.
bool rows_value(const short_string& line, int& value) {
  std::string_view v = line.view().substr(6, 2);
  bool negative = false;
  if (!v.empty() && (v[0] == '+' || v[0] == '-')) {
    negative = v[0] == '-';
    v.remove_prefix(1);
  }
  if (v.empty()) return false;
  int n = 0;
  for (char c : v) {
    if (c < '0' || c > '9') return false;
    n = n * 10 + (c - '0');
  }
  value = negative ? -n : n;
  return true;
}

void write_rows_line(pc_file& f, std::string_view value) {
  write_file(f, rows_key);
  write_file(f, value);
  write_file(f, "\r\n");
}

}  // namespace

void read_config() {
  pc_file f;
  if (try_open_read(f, config_name) != io_ok) {
    set_text_mode(25);
    return;
  }
  short_string line;
  while (!at_end_of_text(f)) {
    read_line(f, line);
    if (!is_rows_line(line)) continue;
    int value = 0;
    set_text_mode(rows_value(line, value) && value == 50 ? 50 : 25);
  }
  close_file(f);
}

void save_options() {
  const std::string_view value = screen_rows() > 25 ? "50" : "25";
  // Two viewers saving in one folder take turns, so that each finds the
  // file the other left and the temporary name free.
  const folder_lock lock;
  pc_file old_file;
  const int opened = try_open_read(old_file, config_name);
  if (opened == io_file_not_found) {
    pc_file f;
    create_file(f, config_name);
    write_rows_line(f, value);
    close_file(f);
    return;
  }
  // Only a missing file may be replaced by the single line. One that cannot
  // be read, or a folder, pipe or device in its place, stays as it is.
  if (opened != io_ok) fatal_io_stop(opened, "open", config_name);
  // The new content goes to a file of its own, reaches the disk, and then
  // replaces QORVIEW.CFG in one rename: at no moment is the setting gone.
  // The temporary name is created afresh, never through a link planted
  // there and never into a file that is someone else's, with the old
  // file's permission bits: a file made private stays so. A leftover of
  // this user's is a stale one only while the lock says no save runs; one
  // that cannot go (another user's, in a shared folder) is saved around.
  if (lock.held()) remove_stale_entry(config_temp_name);
  pc_file temp;
  if (const int e = try_create_temporary(temp, config_temp_name,
                                         permission_bits(old_file)))
    fatal_io_stop(e, "create", config_temp_name);
  short_string line;
  while (!at_end_of_text(old_file)) {
    read_line(old_file, line);
    if (is_rows_line(line)) {
      write_rows_line(temp, value);
    } else {
      write_file(temp, line);
      write_file(temp, "\r\n");
    }
  }
  sync_file(temp);
  close_file(temp);
  close_file(old_file);
  rename_file(temp.name.view(), config_name);
}
