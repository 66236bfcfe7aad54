// qorart view's command line: the files it can open shown on the chosen
// host, what could not be shown said once the host is gone.
#include <cstdio>

#include "art/art_file.h"
#include "art/commands.h"
#include "art/options.h"
#include "art/view/view.h"
#include "console/files.h"

namespace {

// What main's host runs: the entry takes no arguments.
view_request request;
std::vector<std::string> failures;

void view_request_files() { view_files(request, failures); }

int view_on_host(const art_options& o, host_runner on_host) {
  request = {o.drawing.rows, {o.drawing}, o.files};
  failures.clear();
  // With no file to open, nothing takes the screen over.
  bool any = false;
  for (const std::string& file : o.files) {
    pc_file f;
    std::string reason;
    if (open_art_file(f, file, reason)) {
      try_close(f);
      any = true;
    } else {
      failures.push_back(file + ": " + reason);
    }
  }
  int shown = 0;
  if (any) {
    failures.clear();  // said again as the view comes to them
    shown = on_host(o.host, view_request_files);
  }
  for (const std::string& failure : failures)
    std::fprintf(stderr, "qorart: %s\n", failure.c_str());
  if (shown != 0) return shown;
  return failures.empty() ? 0 : 1;
}

}  // namespace

const art_command view_command = {
    "view",
    "view [--window | --terminal] [--scale N] [-r 25|50] [--ice] FILE...",
    option_host | option_rows | option_ice, operands::files, view_on_host};
