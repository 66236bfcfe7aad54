// qorart view's command line: the files it can open shown on the chosen
// host, what could not be shown said once the host is gone.
#include <algorithm>
#include <cstdio>

#include "art/commands.h"
#include "art/options.h"
#include "art/readings/art_file.h"
#include "art/view/view.h"
#include "console/files.h"

namespace {

// What main's host runs: the entry takes no arguments.
view_request request;
std::vector<std::string> failures;

void view_request_files() { view_files(request, failures); }

int view_on_host(const art_options& o, host_runner on_host) {
  request = {o.reading.gallery.rows, o.reading, o.files};
  failures.clear();
  // What cannot be opened is said at the end whether the view came to it
  // or not; with nothing to open, nothing takes the screen over.
  std::vector<std::string> unopened, opened;
  for (const std::string& file : o.files) {
    pc_file f;
    std::string reason;
    if (open_art_file(f, file, reason)) {
      try_close(f);
      opened.push_back(file);
    } else {
      unopened.push_back(failure_line(file, reason));
    }
  }
  // The window's title names the files viewed ("qorart - AF-CITY.QOR"),
  // from the first the view shows.
  host_choice host = o.host;
  const std::string subject = files_subject(opened);
  host.subject = subject.c_str();
  const int shown = opened.empty() ? 0 : on_host(host, view_request_files);
  for (const std::string& u : unopened)
    if (std::find(failures.begin(), failures.end(), u) == failures.end())
      failures.push_back(u);
  for (const std::string& failure : failures)
    std::fprintf(stderr, "qorart: %s\n", failure.c_str());
  if (shown != 0) return shown;
  return failures.empty() ? 0 : 1;
}

}  // namespace

const art_command view_command = {
    "view",
    "view [--window | --terminal] [--scale N] [-r 25|50] [--gallery | "
    "--scene] [-t FORMAT] [-w N] [--no-sauce] [--ice] FILE...",
    option_host | option_rows | option_reading | option_ice, operands::files,
    view_on_host};
