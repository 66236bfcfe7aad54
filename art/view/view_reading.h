// What qorart view shows of a file: its picture, read once when the file
// comes up, and what the status line and the info box say of it.
#pragma once

#include <string>
#include <vector>

#include "art/drawing.h"
#include "art/picture/picture.h"
#include "art/picture/picture_source.h"

// The most rows the view keeps of a picture; past them it is cut.
inline constexpr int view_max_rows = 100000;

struct viewed_file {
  viewed_file() = default;
  viewed_file(const viewed_file&) = delete;
  viewed_file& operator=(const viewed_file&) = delete;

  const picture_source& source() const { return source_; }
  picture& looks() { return whole_; }

  // A file is read on after its first screen is shown, a block at a time
  // between keys: whether all of it is read, and the next block (false
  // once nothing is left; reason says why when reading failed).
  bool complete() const { return true; }
  bool read_more(std::string& reason) {
    (void)reason;
    return false;
  }

  // Code page 437, empty when the file has none.
  std::string title, author;
  // The info box's lines, code page 437: the SAUCE record's fields and
  // what qorart did with the file.
  std::vector<std::string> info;

 private:
  picture whole_;
  whole_picture source_{whole_};
};

// How the files are read, for all of them alike.
struct view_reading {
  drawing_options gallery;
};

// Opens the file at path and reads it into out, at least as far as its
// first `rows` rows. Returns "" or why it cannot be shown.
std::string read_view_file(const std::string& path, const view_reading& how,
                           int rows, viewed_file& out);
