// qorart info [--json] FILE...: each file's SAUCE record and what qorart
// will do with the file.
#include <iostream>
#include <utility>
#include <vector>

#include "art/art_info.h"
#include "art/commands.h"
#include "art/readings/art_reading.h"

namespace {

art_input art;

int describe(const art_options& o, host_runner) {
  int status = 0;
  std::vector<art_info> infos;
  for (const std::string& file : o.files) {
    std::string reason;
    if (!open_art_input(file, art, reason)) {
      report(input_name(file), reason);
      status = 1;
      continue;
    }
    art_info info{input_name(file), plan_for(file, art, o.reading),
                  o.reading.no_sauce};
    if (looks_from_file(info.plan)) {
      art_picture picture;
      info.not_drawn = read_picture(art, info.plan, picture);
      if (info.not_drawn.empty())
        info.drawn = looks_drawn(picture.source().looks(), info.plan, art.head);
    }
    close_art_input(art);
    infos.push_back(std::move(info));
    if (!o.json) write_info_lines(std::cout, infos.back());
  }
  if (o.json) write_info_json(std::cout, infos);
  std::cout.flush();
  if (!std::cout) {
    report("standard output", "write error");
    return 1;
  }
  return status;
}

}  // namespace

const art_command info_command = {
    "info",
    "info [--json] [--gallery | --scene] [-t FORMAT] [-w N] [--no-sauce] "
    "[-f vga9|vga8|ega|cga] [--ice] [--dos-aspect | --no-dos-aspect] FILE...",
    option_json | option_reading | option_face | option_ice | option_aspect,
    operands::files, describe};
