// What the qorart targets share: a file of the fuzzer's bytes in a private
// directory, drawn as qorart draws it. Input: one options byte (bit 0: 50
// rows, bit 1: the final screen only, bit 2: ice, bits 3-4: face or colour
// depth), then the file.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "art/picture/picture_source.h"
#include "art/readings/art_file.h"
#include "art/readings/gallery_reading.h"
#include "console/files.h"
#include "fuzz_support.h"

namespace art_fuzz {

using fuzz_support::check;
using fuzz_support::enter_work_dir;

inline drawing_options options_of(uint8_t b) {
  return {
      .rows = b & 1 ? 50 : 25, .final_only = (b & 2) != 0, .ice = (b & 4) != 0};
}

// Draws the file (data after the options byte) into sink.
inline void draw(const uint8_t* data, std::size_t size, picture_sink& sink) {
  const int fd = open("FUZZ.ANS", O_WRONLY | O_CREAT | O_TRUNC, 0600);
  check(fd >= 0);
  if (size > 1)
    check(write(fd, data + 1, size - 1) == static_cast<ssize_t>(size - 1));
  close(fd);
  static pc_file f;
  std::string reason;
  check(open_art_file(f, "FUZZ.ANS", reason));
  check(read_gallery(f, options_of(data[0]), sink) == 0);
  try_close(f);
}

}  // namespace art_fuzz
