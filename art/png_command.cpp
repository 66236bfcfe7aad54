// qorart png: each FILE as a PNG picture.
#include "art/commands.h"
#include "art/picture_files.h"
#include "art/writers/png_writer.h"

const char png_usage[] =
    "png [-f vga9|vga8|cga] [-r 25|50] [--final] [--ice] [-o OUT] FILE...";

int png_command(int argc, char** argv) {
  art_options o;
  if (const int status = parse_options(
          argc, argv,
          option_face | option_rows | option_final | option_ice | option_output,
          png_usage, o);
      status != options_read)
    return status;
  return make_picture_files(
      o, png_usage, ".png",
      [](std::FILE* out, const picture_source& picture, const art_options&,
         const std::string&) { return write_png(out, picture); });
}
