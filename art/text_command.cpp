// qorart text: each FILE as coloured UTF-8 text on standard output, the
// rows written as they scroll off.
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "art/commands.h"
#include "art/options.h"
#include "art/picture_files.h"
#include "art/readings/art_reading.h"
#include "art/writers/text_writer.h"

namespace {

art_input art;

int write_text(const art_options& o, host_runner) {
  static char buffer[1 << 16];
  std::setvbuf(stdout, buffer, _IOFBF, sizeof buffer);
  int status = 0;
  for (const std::string& file : o.files) {
    const std::string name_in = input_name(file);
    std::string reason;
    if (!open_art_input(file, art, reason)) {
      report(name_in, reason);
      status = 1;
      continue;
    }
    const reading_plan plan = plan_for(file, art, o.reading);
    text_writer out(stdout, o.colours);
    int cut_at = 0;
    reason = stream_picture(art, plan, out, cut_at);
    close_art_input(art);
    if (!reason.empty()) {
      report(name_in, reason);
      status = 1;
    } else if (cut_at > 0) {
      report(name_in, "picture cut at " + std::to_string(cut_at) + " rows");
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
    "text [--gallery | --scene] [-t FORMAT] [-w N] [--no-sauce] "
    "[-c truecolor|256|16|none] [-r 25|50] [--final] [--ice] FILE...",
    option_reading | option_colours | option_rows | option_final | option_ice,
    operands::files, write_text};
