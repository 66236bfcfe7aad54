// qorart png: each FILE as a PNG picture.
#include "art/commands.h"
#include "art/picture_files.h"
#include "art/png_picture.h"

const char png_usage[] =
    "png [-f vga9|vga8|cga] [-r 25|50] [--final] [--ice] [-o OUT] FILE...";

int png_command(int argc, char** argv) {
  art_options o;
  switch (parse_options(
      argc, argv,
      option_face | option_rows | option_final | option_ice | option_output,
      png_usage, o)) {
    case parsed::help:
      print_usage(stdout, png_usage);
      return 0;
    case parsed::bad:
      return 2;
    case parsed::go:
      break;
  }
  return make_picture_files(o, png_usage, ".png",
                            [](std::FILE* out, const stored_picture& picture,
                               const art_options& opt, const std::string&) {
                              return write_png(out, picture, opt.face,
                                               opt.drawing.ice);
                            });
}
