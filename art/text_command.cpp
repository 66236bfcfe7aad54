// qorart text: each FILE as coloured UTF-8 text on standard output, the
// rows written as they scroll off.
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "art/art_file.h"
#include "art/commands.h"
#include "art/options.h"
#include "art/picture_files.h"
#include "art/text_picture.h"
#include "console/files.h"

namespace {

pc_file art;

int write_text(const art_options& o, host_runner) {
  static char buffer[1 << 16];
  std::setvbuf(stdout, buffer, _IOFBF, sizeof buffer);
  int status = 0;
  for (const std::string& file : o.files) {
    std::string reason;
    if (!open_art_file(art, file, reason)) {
      report(file, reason);
      status = 1;
      continue;
    }
    text_writer out(stdout, o.colours, o.drawing.ice);
    const int read_status = draw_file(art, o.drawing, out);
    try_close(art);
    if (read_status != 0) {
      report(file, read_failure(read_status));
      status = 1;
    }
  }
  errno = 0;
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    report("standard output", errno ? std::strerror(errno) : "write error");
    return 1;
  }
  return status;
}

}  // namespace

const art_command text_command = {
    "text",
    "text [-c truecolor|256|16|none] [-r 25|50] [--final] [--ice] FILE...",
    option_colours | option_rows | option_final | option_ice, operands::files,
    write_text};
