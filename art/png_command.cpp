// qorart png: each FILE as a PNG picture.
#include "art/commands.h"
#include "art/picture_files.h"
#include "art/writers/png_writer.h"

namespace {

int make_pngs(const art_options& o, host_runner) {
  return make_picture_files(
      o, png_command, ".png",
      [](std::FILE* out, const picture_source& picture, const art_options& opt,
         const std::string&) { return write_png(out, picture, opt.png); });
}

}  // namespace

const art_command png_command = {
    "png",
    "png [--gallery | --scene] [-t FORMAT] [-w N] [--no-sauce] "
    "[-f vga9|vga8|ega|cga] [-r 25|50] [--final] [--ice] [--scale N] "
    "[--dos-aspect | --no-dos-aspect] [-o OUT] FILE...",
    option_reading | option_face | option_rows | option_final | option_ice |
        option_scale | option_aspect | option_output,
    operands::files, make_pngs};
