#include "art/readings/art_file.h"

#include <cstring>

#include "console/files.h"

bool open_art_file(pc_file& f, const std::string& path, std::string& reason) {
  const int e = open_plain_file(f, path.c_str(), path);
  if (e == 0) return true;
  reason = e == not_a_plain_file ? "not a plain file" : std::strerror(e);
  return false;
}
