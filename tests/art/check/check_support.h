// What the checker's tests share: reports split into lines, SAUCE records.
#pragma once

#include <sstream>
#include <string>
#include <vector>

namespace check_support {

inline std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// A SAUCE record of 128 bytes with these fields, blank-padded, for art of
// columns (below 256) by 25 rows.
inline std::string sauce(const std::string& title, const std::string& author,
                         const std::string& group, int columns = 80) {
  auto field = [](const std::string& s, std::size_t n) {
    return s.substr(0, n) + std::string(n - std::min(n, s.size()), ' ');
  };
  std::string r = "SAUCE00" + field(title, 35) + field(author, 20) +
                  field(group, 20) + "19931101";
  r += std::string(4, '\0');        // file size
  r += std::string("\x01\x01", 2);  // character data, ANSI
  r += static_cast<char>(columns);
  r += std::string("\0\x19\0", 3);  // 25 rows
  r += std::string(4, '\0');
  r += '\0';  // comment lines
  r += '\0';  // flags
  r += std::string(22, '\0');
  return r;
}

}  // namespace check_support
