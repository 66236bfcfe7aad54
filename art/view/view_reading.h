// What qorart view shows of a file: its picture, read once when the file
// comes up (the scene's reading of text a block at a time, between keys,
// once the first screen is shown), and what the status line and the info
// box say of it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "art/readings/art_reading.h"

// The most rows the view keeps of a picture of 160 columns or fewer, and
// the most cells of a wider one; past them it is cut.
inline constexpr int view_max_rows = 100000;
inline constexpr int view_max_cells = view_max_rows * 160;

class viewed_file {
 public:
  viewed_file() = default;
  viewed_file(const viewed_file&) = delete;
  viewed_file& operator=(const viewed_file&) = delete;
  ~viewed_file() { close_art_input(in_); }

  const picture_source& source() const { return picture_.source(); }
  picture& looks() { return picture_.looks(); }

  // Whether all of the file is read, and the next block of it (false once
  // nothing is left, complete from then on; reason says why when reading
  // failed).
  bool complete() const { return !text_; }
  bool read_more(std::string& reason);

  // Code page 437, empty when the file has none (or SAUCE is ignored).
  std::string title, author;
  // The info box's lines, code page 437: the SAUCE record's fields and
  // what qorart did with the file.
  std::vector<std::string> info;

 private:
  friend std::string read_view_file(const std::string& path,
                                    const reading_choices& how, int rows,
                                    viewed_file& out);
  art_input in_;
  reading_plan plan_;
  art_picture picture_;
  std::optional<scene_text_reading> text_;
};

// Opens the file at path and reads it into out, at least as far as its
// first `rows` rows. Returns "" or why it cannot be shown.
std::string read_view_file(const std::string& path, const reading_choices& how,
                           int rows, viewed_file& out);

// Text for the screen: UTF-8 as its code page 437 glyphs, "?" for a
// character without one.
std::string cp437_text(std::string_view utf8);
