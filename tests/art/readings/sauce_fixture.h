// SAUCE records of the tests' own making.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sauce_fixture {

struct fields {
  std::string title, author, group, date = "19961031";
  uint32_t file_size = 0;
  uint8_t data_type = 1, file_type = 1;
  uint16_t info[4] = {80, 25, 0, 0};
  uint8_t flags = 0;
  std::string font;
  std::vector<std::string> comments;
  // Lines the record says the comment block holds, if not comments.size().
  int comment_lines = -1;
};

// The comment block (when there are comments) and the 128-byte record.
inline std::string record(const fields& f) {
  std::string out;
  if (!f.comments.empty()) {
    out = "COMNT";
    for (const std::string& line : f.comments)
      out += (line + std::string(64, ' ')).substr(0, 64);
  }
  std::string r(128, '\0');
  auto put = [&](std::size_t at, std::size_t size, const std::string& s,
                 char pad) {
    for (std::size_t i = 0; i < size; ++i)
      r[at + i] = i < s.size() ? s[i] : pad;
  };
  put(0, 7, "SAUCE00", ' ');
  put(7, 35, f.title, ' ');
  put(42, 20, f.author, ' ');
  put(62, 20, f.group, ' ');
  put(82, 8, f.date, ' ');
  for (int i = 0; i < 4; ++i)
    r[90 + i] = static_cast<char>(f.file_size >> (8 * i));
  r[94] = static_cast<char>(f.data_type);
  r[95] = static_cast<char>(f.file_type);
  for (int i = 0; i < 4; ++i) {
    r[96 + 2 * i] = static_cast<char>(f.info[i] & 0xFF);
    r[97 + 2 * i] = static_cast<char>(f.info[i] >> 8);
  }
  r[104] = static_cast<char>(f.comment_lines >= 0 ? f.comment_lines
                                                  : f.comments.size());
  r[105] = static_cast<char>(f.flags);
  put(106, 22, f.font, '\0');
  return out + r;
}

}  // namespace sauce_fixture
