#include "art/show.h"

#include "ansi/ansi.h"
#include "ansi/pager.h"
#include "art/commands.h"
#include "art/options.h"
#include "art/picture_files.h"
#include "art/readings/art_file.h"
#include "art/readings/art_reading.h"
#include "console/files.h"
#include "console/keys.h"
#include "console/printable.h"
#include "console/screen.h"

namespace {

pc_file art;

// What main's host runs: the entry takes no arguments.
show_request request;
std::vector<std::string> failures;

void show_request_files() { show_files(request, failures); }

}  // namespace

void show_files(const show_request& r, std::vector<std::string>& failed) {
  // A show the program's end cut short (on a host that lives on, as in
  // tests) left its file open.
  if (is_open(art)) try_close(art);
  set_pacing(r.baud);
  for (const std::string& file : r.files) {
    std::string reason;
    if (!open_art_file(art, file, reason)) {
      failed.push_back(failure_line(file, reason));
      continue;
    }
    set_text_mode(r.rows);
    set_cursor_shape(cursor_hidden);
    ansi_init();
    const uint8_t key = page_open_file(art, 0);
    close_file(art);
    if (key == key_esc) break;
    // An extended key's scan code is part of the key that went on.
    if (key == 0) read_key();
  }
  set_pacing(0);
}

std::string stream_refusal(const reading_plan& plan) {
  const char* draw_it = ": draw it with qorart png or qorart html";
  if (plan.reading == art_reading::gallery) return "";
  if (plan.format != art_format::ansi)
    return std::string("a ") + format_title(plan.format) +
           " picture is not a stream to play" + draw_it;
  if (plan.width > screen_columns)
    return std::to_string(plan.width) + " columns do not fit the screen" +
           draw_it;
  return "";
}

namespace {

int show_on_host(const art_options& o, host_runner on_host) {
  request = {o.reading.gallery.rows, o.baud, {}};
  failures.clear();
  int status = 0;
  // What cannot be opened or streamed is said before the screen is taken
  // over.
  for (const std::string& file : o.files) {
    std::string reason;
    static art_input in;
    if (!open_art_input(file, in, reason)) {
      report(input_name(file), reason);
      status = 1;
      continue;
    }
    reason = stream_refusal(plan_for(file, in, o.reading));
    close_art_input(in);
    if (reason.empty()) {
      request.files.push_back(file);
    } else {
      report(input_name(file), reason);
      status = 1;
    }
  }
  if (request.files.empty()) return status;
  // The window's title names the file shown ("qorart - AF-CITY.QOR").
  host_choice host = o.host;
  const std::string subject = files_subject(request.files);
  host.subject = subject.c_str();
  const int shown = on_host(host, show_request_files);
  for (const std::string& failure : failures)
    std::fprintf(stderr, "qorart: %s\n", failure.c_str());
  if (shown != 0) return shown;
  return failures.empty() ? status : 1;
}

}  // namespace

const art_command show_command = {
    "show",
    "show [--window | --terminal] [--scale N] [-r 25|50] [-b BAUD] FILE...",
    option_host | option_rows | option_baud, operands::files, show_on_host};
