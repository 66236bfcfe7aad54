// qorart html: each FILE as a web page.
#include "art/commands.h"
#include "art/picture_files.h"
#include "art/writers/html_writer.h"
#include "console/printable.h"

namespace {

int make_pages(const art_options& o, host_runner) {
  return make_picture_files(o, html_command, ".html",
                            [](std::FILE* out, const picture_source& picture,
                               const art_options&, const std::string& file) {
                              return write_html(out, picture,
                                                printable_name(file));
                            });
}

}  // namespace

const art_command html_command = {
    "html",
    "html [--gallery | --scene] [-t FORMAT] [-w N] [--no-sauce] "
    "[-f vga9|vga8|ega|cga] [-r 25|50] [--final] [--ice] [-o OUT] FILE...",
    option_reading | option_face | option_rows | option_final | option_ice |
        option_output,
    operands::files, make_pages};
