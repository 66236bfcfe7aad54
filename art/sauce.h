// The SAUCE record that art editors append to a file after a byte 26: a
// title, an author and a group, and optionally comment lines before it.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

struct sauce_record {
  // Code page 437 text, trailing blanks and NULs dropped.
  std::string title, author, group;
  int comment_lines = 0;
  // Bytes the record takes at the end of the file, comment block included.
  std::size_t size = 0;
};

// The record at the very end of file_end (the last bytes of a file), if one
// is there. A comment block counts only when it is there in full.
std::optional<sauce_record> find_sauce(std::string_view file_end);
