// qorart html: each FILE as a web page.
#include "art/commands.h"
#include "art/picture_files.h"
#include "art/writers/html_writer.h"

const char html_usage[] = "html [-r 25|50] [--final] [--ice] [-o OUT] FILE...";

int html_command(int argc, char** argv) {
  art_options o;
  if (const int status = parse_options(
          argc, argv, option_rows | option_final | option_ice | option_output,
          html_usage, o);
      status != options_read)
    return status;
  return make_picture_files(
      o, html_usage, ".html",
      [](std::FILE* out, const picture_source& picture, const art_options&,
         const std::string& file) { return write_html(out, picture, file); });
}
