#include "art/check/check.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "art/check/check_report.h"
#include "art/check/check_view.h"
#include "art/readings/sauce.h"
#include "console/files.h"
#include "console/host.h"
#include "console/printable.h"
#include "console/screen.h"
#include "console/screen_helpers.h"
#include "pack_rules/art_files.h"
#include "pack_rules/artists.h"
#include "pack_rules/descriptions.h"
#include "pack_rules/pack_documents.h"

namespace {

check_step_hook step_hook = nullptr;
void* step_context = nullptr;

constexpr auto description_room = static_cast<std::size_t>(description_width);
// Modem speeds the stream times are given for.
constexpr int slow_baud = 2400;
constexpr int fast_baud = 14400;

// The pack folder as the current directory while the check runs.
class inside_folder {
 public:
  explicit inside_folder(const std::string& dir)
      : back_(open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    entered_ = chdir(dir.c_str()) == 0;
    error_ = entered_ ? 0 : errno;
  }
  ~inside_folder() {
    if (back_ >= 0) {
      if (entered_ && fchdir(back_) != 0) std::perror("qorart");
      close(back_);
    }
  }
  inside_folder(const inside_folder&) = delete;
  inside_folder& operator=(const inside_folder&) = delete;
  // 0 when the folder is the current directory, else errno.
  int error() const { return error_; }

 private:
  int back_;
  bool entered_ = false;
  int error_ = 0;
};

std::string disk_name(std::string_view pc_name) {
  char disk[256 * 3 + 1];
  to_disk_name(pc_name, disk, sizeof disk);
  return disk;
}

// A name of the viewer's (code page 437) as the report shows it.
std::string report_name(std::string_view pc_name) {
  return printable_name(disk_name(pc_name));
}

std::string quoted(std::string_view cp437_text) {
  return "\"" + shown_text(cp437_text) + "\"";
}

bool is_folder(std::string_view pc_name) {
  struct stat st;
  return stat(disk_name(pc_name).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Why a file that the viewer looked for does not open, in its words.
std::string open_failure(std::string_view pc_name, int error) {
  if (error == io_file_not_found) return "missing";
  if (is_folder(pc_name)) return "a folder, not a file";
  return "cannot be opened (error " + std::to_string(error) + ")";
}

std::string times(int n) {
  return n == 1 ? "" : " (" + std::to_string(n) + " times, the first here)";
}

// Seconds to the tenth, halves away from zero.
std::string seconds(int64_t bytes, int baud) {
  const int64_t tenths = (bytes * 100 + baud / 2) / baud;
  return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + " s";
}

void tell_step(std::string_view pc_name) {
  if (step_hook) step_hook(pc_name, step_context);
}

std::string position(const event_tally& t) {
  return "row " + std::to_string(t.row) + ", column " +
         std::to_string(t.column);
}

// ' (title "T", author "A", group "G")', the fields that are set.
std::string sauce_fields(const sauce_record& s) {
  std::string out;
  for (const auto& [what, text] : {std::pair{"title", &s.title},
                                   {"author", &s.author},
                                   {"group", &s.group}}) {
    if (text->empty()) continue;
    out +=
        (out.empty() ? " (" : ", ") + std::string(what) + " " + quoted(*text);
  }
  return out.empty() ? out : out + ")";
}

// A byte of a sequence as the report names it.
std::string byte_name(uint8_t b) {
  if (b == 27) return "ESC";
  return quoted(std::string_view(reinterpret_cast<const char*>(&b), 1));
}

struct wording {
  const char* kind;  // "" for the events the views word themselves
  std::string message;
};

// What the console did, in the report's words; area is "screen" or, for
// a document, "window".
wording console_wording(console_event e, const event_tally& t,
                        const std::string& area) {
  static constexpr const char* colours[] = {"black", "blue",      "green",
                                            "cyan",  "red",       "magenta",
                                            "brown", "light grey"};
  switch (e) {
    case console_event::last_cell_scroll:
      return {"last-cell-scroll",
              "a character in the last cell of the " + area +
                  " scrolls it up a row at once, before the cursor moves on"};
    case console_event::full_row_line_end:
      return {"full-row-line-end",
              "a line end right after a character in column 80: the cursor "
              "has already wrapped, so a row is skipped"};
    case console_event::bare_line_feed:
      return {"bare-line-feed",
              "a line feed without a carriage return: the next row goes on "
              "from column " +
                  std::to_string(t.column) +
                  ", not column 1 (Unix line ends make a staircase)"};
    case console_event::clear_byte:
      return {"clear-byte", "byte 12 (form feed) clears the " + area +
                                ": what was drawn before it is gone"};
    case console_event::home_byte:
      return {"home-byte",
              "byte 11 (vertical tab) moves the cursor to row "
              "1, column 1"};
    case console_event::coloured_scroll:
      return {"coloured-scroll",
              "a wrap at the bottom of the " + area +
                  " scrolls in a row in the current background, " +
                  colours[(t.attribute >> 4) & 7] +
                  " (a line end scrolls in black)"};
  }
  return {"", {}};
}

// What the interpreter did, in the report's words.
wording interpreter_wording(ansi_event e, const event_tally& t) {
  const std::string at = " at " + position(t);
  switch (e) {
    case ansi_event::text_three_digits:
      return {"three-digit-parameter",
              "a parameter of three or more digits: the sequence is drawn as "
              "text" +
                  at};
    case ansi_event::text_unknown_final:
      return {"unknown-final",
              "a sequence with " + byte_name(t.byte) +
                  ", which the viewer does not know: drawn as text" + at};
    case ansi_event::text_not_a_sequence:
      return {"esc-without-bracket", "ESC followed by " + byte_name(t.byte) +
                                         ", not \"[\": drawn as text" + at};
    case ansi_event::text_second_introducer:
      return {"second-introducer",
              byte_name(t.byte) +
                  " inside a sequence: the sequence is drawn as text" + at};
    case ansi_event::text_overflow:
      return {"sequence-overflow",
              "a sequence of more than 48 parameter characters: drawn as "
              "text" +
                  at};
    case ansi_event::held_at_top:
      return {"held-at-row-1", "cursor move up held at row 1"};
    case ansi_event::held_at_bottom:
      return {"held-at-row-25", "cursor move down held at row 25"};
    case ansi_event::held_at_left:
      return {"held-at-column-1", "cursor move left held at column 1"};
    case ansi_event::held_at_right:
      return {"held-at-column-80", "cursor move right held at column 80"};
    case ansi_event::position_ignored:
      return {"position-ignored",
              "cursor position outside the 80x25 screen: ignored"};
    case ansi_event::window_changed:
      break;
  }
  return {"", {}};
}

// The artist whose code starts the name, followed by anything but a
// letter (AF-NEW.ANS, not AFTER.TXT); nullptr for none.
const artist_record* artist_of(std::string_view name) {
  if (name.size() < 3 || std::isalpha(static_cast<unsigned char>(name[2])))
    return nullptr;
  for (int i = 1; i <= artist_count; ++i)
    if (upper_text(name.substr(0, 2)) == upper_text(artist_table[i].code))
      return &artist_table[i];
  return nullptr;
}

std::string artist_words(const artist_record& artist) {
  return shown_text(artist.name) + " (" + shown_text(artist.code) + ")";
}

class pack_check {
 public:
  explicit pack_check(check_report& report) : report_(report) {}

  void run() {
    read_listing();
    check_documents();
    check_unlisted_entries();
    check_artists();
  }

 private:
  check_report& report_;
  std::vector<std::string> listed_;  // the viewer's listing, in its order
  std::set<std::string> listed_set_;

  void read_listing() {
    short_string name;
    for (int status = find_first("*.*", 63, name); status == 0;
         status = find_next(name)) {
      listed_.emplace_back(name.view());
      listed_set_.insert(listed_.back());
    }
  }

  void check_documents() {
    for (const document_record& d : pack_documents) {
      const std::string file = report_name(d.file_name);
      tell_step(d.file_name);
      const view_run run = run_view(d.file_name, document_view(25));
      if (run.open_error != io_ok) {
        report_.error(file, "document-unopenable",
                      open_failure(d.file_name, run.open_error) +
                          ": the Information view shows \"" +
                          shown_text(upper_text(d.file_name)) + " not found\"");
        continue;
      }
      report_view(file, run, true);
      report_end(file, run);
    }
  }

  // Entries of the folder that the viewer's listing leaves out.
  void check_unlisted_entries() {
    DIR* dir = opendir(".");
    if (!dir) return;
    while (const dirent* e = readdir(dir)) {
      const std::string_view disk = e->d_name;
      if (disk == "." || disk == "..") continue;
      short_string pc;
      const listing_fit fit = listing_name(e->d_name, pc);
      if (fit == listing_fit::fits && listed_set_.count(std::string(pc.view())))
        continue;
      std::string why;
      switch (fit) {
        case listing_fit::no_pc_spelling:
          why = valid_utf8(disk)
                    ? "its name has a character code page 437 lacks"
                    : "its name is not valid UTF-8";
          break;
        case listing_fit::control_byte:
          why = "its name holds a control character";
          break;
        case listing_fit::too_long:
          why = "its name is longer than " + std::to_string(pc_name_limit) +
                " characters";
          break;
        case listing_fit::fits:
          why = "it is not in the listing";
          break;
      }
      const artist_record* artist =
          has_art_extension(disk) || e->d_type == DT_DIR ? nullptr
                                                         : artist_of(disk);
      if (artist) {
        report_not_art(printable_name(disk), *artist, ", and " + why);
        continue;
      }
      const std::string message = why + ": the viewer never lists it";
      if (has_art_extension(disk))
        report_.error(printable_name(disk), "unlisted", message);
      else
        report_.note(printable_name(disk), "unlisted", message);
    }
    closedir(dir);
  }

  // A name of an artist's that the gallery passes over for its extension.
  void report_not_art(const std::string& file, const artist_record& artist,
                      const std::string& besides) {
    report_.error(file, "not-qor",
                  "starts with the code of " + artist_words(artist) +
                      " but does not end in " + std::string(art_extension) +
                      besides + ": the gallery never lists it");
  }

  void check_artists() {
    for (const std::string& name : listed_) {
      if (!has_art_extension(name)) {
        const artist_record* artist = artist_of(name);
        if (artist && !is_folder(name))
          report_not_art(report_name(name), *artist, "");
        continue;
      }
      bool anyone = false;
      for (int i = 1; i <= artist_count; ++i)
        anyone = anyone || is_art_file(name, artist_table[i].code);
      if (!anyone)
        report_.error(report_name(name), "no-artist",
                      "starts with no artist's code: the gallery never lists "
                      "it");
    }
    for (int i = 1; i <= artist_count; ++i) check_artist(artist_table[i]);
  }

  void check_artist(const artist_record& artist) {
    std::vector<std::string> files;
    for (const std::string& name : listed_)
      if (is_art_file(name, artist.code)) files.push_back(name);
    const std::string who = artist_words(artist);
    if (files.empty()) {
      report_.note(report_name(upper_text(artist.code).view()) + "*" +
                       std::string(art_extension),
                   "no-files",
                   who + " has no files: the gallery shows \"No ansi found\"");
      return;
    }
    const std::size_t listed =
        std::min<std::size_t>(files.size(), file_table_capacity);
    for (std::size_t k = 0; k < files.size(); ++k) {
      const std::string file = report_name(files[k]);
      if (k >= listed) {
        report_.error(file, "past-21",
                      who + "'s file " + std::to_string(k + 1) +
                          ": the gallery lists only the first " +
                          std::to_string(file_table_capacity));
        continue;
      }
      check_art_file(files[k], who + ", file " + std::to_string(k + 1) +
                                   " of " + std::to_string(listed));
    }
  }

  void check_art_file(const std::string& name, const std::string& place) {
    const std::string file = report_name(name);
    tell_step(name);
    short_string description;
    read_description(name, file, description);
    const view_run run = run_view(name, gallery_view(25));
    const std::string_view shown = description.view().substr(
        0, std::min<std::size_t>(description.len, description_room));
    report_.note(
        file, "listed",
        "listed for " + place + (shown.empty() ? "" : ": " + quoted(shown)));
    if (run.open_error != io_ok) {
      report_.error(file, "unopenable",
                    open_failure(name, run.open_error) +
                        ": choosing it shows \"" +
                        shown_text(upper_text(name)) + " not found\"");
      return;
    }
    if (description == no_description)
      report_.note(file, "no-description",
                   "no description in its first line: the gallery shows \"" +
                       std::string(no_description) + "\"");
    else if (description.empty())
      report_.note(file, "empty-description",
                   "an empty description: the gallery shows nothing beside "
                   "the name");
    else if (description.len > description_room)
      report_.note(file, "long-description",
                   "a description of " + std::to_string(description.len) +
                       " characters: the gallery shows the first " +
                       std::to_string(description_room) + ", " + quoted(shown));
    report_view(file, run, false);
    // Only the 50-row screen shows what an erase does to the window.
    report_window(file, run_view(name, gallery_view(50)),
                  "on a 50-row screen, ", "");
    report_end(file, run);
  }

  // The description the gallery shows; a failure to read it is the
  // viewer's fatal stop.
  void read_description(const std::string& name, const std::string& file,
                        short_string& description) {
    const int status = run_program(
        watching_host(), [&] { description = file_description(name); });
    if (status != 0)
      report_.error(file, "read-failed",
                    "reading its description stops the viewer: " +
                        std::string(exit_message()));
  }

  // A finding of events: once a file, with their count and the first's
  // offset.
  void tallied(const std::string& file, const wording& w,
               const event_tally& t) {
    if (t.count > 0 && *w.kind)
      report_.note(file, w.kind, w.message + times(t.count), t.offset, t.count);
  }

  void report_view(const std::string& file, const view_run& run,
                   bool document) {
    for (int i = 0; i < ansi_event_count; ++i) {
      const auto e = static_cast<ansi_event>(i);
      // Each byte that gave a sequence up is a finding of its own.
      const bool by_byte = e == ansi_event::text_unknown_final ||
                           e == ansi_event::text_not_a_sequence;
      if (!by_byte) {
        tallied(file, interpreter_wording(e, run[e]), run[e]);
        continue;
      }
      for (const auto& [byte, t] : e == ansi_event::text_unknown_final
                                       ? run.unknown_finals
                                       : run.not_sequences)
        tallied(file, interpreter_wording(e, t), t);
    }
    report_window(file, run, "",
                  document ? ": the document runs over its frame" : "");
    const std::string area = document ? "window" : "screen";
    for (int i = 0; i < console_event_count; ++i) {
      const auto e = static_cast<console_event>(i);
      tallied(file, console_wording(e, run[e], area), run[e]);
    }
    if (run.unfinished_at >= 0)
      report_.note(file, "unfinished-sequence",
                   "ends inside an escape sequence: the next file shown goes "
                   "on with it",
                   run.unfinished_at);
  }

  void report_window(const std::string& file, const view_run& run,
                     const std::string& before, const std::string& after) {
    const event_tally& t = run[ansi_event::window_changed];
    tallied(file,
            {"window-changed",
             before + "ESC[0J or ESC[1J leaves the window at rows " +
                 std::to_string(t.window_top) + "-" +
                 std::to_string(t.window_bottom) + " for the rest of the view" +
                 after},
            t);
  }

  // What comes after the text, and the time the text takes to stream.
  void report_end(const std::string& file, const view_run& run) {
    if (!run.stop_message.empty())
      report_.error(file, "read-failed",
                    "reading it stops the viewer: " + run.stop_message,
                    run.shown_bytes);
    if (run.end_mark) {
      const auto sauce = find_sauce(run.tail_end);
      const int64_t sauce_size = sauce ? static_cast<int64_t>(sauce->size) : 0;
      const int64_t other = run.tail_bytes - sauce_size;
      if (other > 0)
        report_.note(file, "after-end-of-text",
                     std::to_string(other) +
                         " bytes after the end-of-text mark (byte 26) are "
                         "never shown",
                     run.shown_bytes);
      const int64_t sauce_at =
          run.shown_bytes + 1 + run.tail_bytes - sauce_size;
      if (sauce)
        report_.note(file, "sauce",
                     "a SAUCE record after the end-of-text mark, never "
                     "shown" +
                         sauce_fields(*sauce),
                     sauce_at);
      const int columns = sauce ? sauce_width(*sauce) : 0;
      if (columns > 0 && columns != screen_columns)
        report_.note(file, "sauce-width",
                     "its SAUCE record says the art is " +
                         std::to_string(columns) +
                         " columns wide: the viewer draws it on 80",
                     sauce_at);
    }
    report_.note(file, "stream-time",
                 "streams " + std::to_string(run.shown_bytes) +
                     (run.shown_bytes == 1 ? " byte in " : " bytes in ") +
                     seconds(run.shown_bytes, slow_baud) + " at " +
                     std::to_string(slow_baud) + " baud, " +
                     seconds(run.shown_bytes, fast_baud) + " at " +
                     std::to_string(fast_baud) + " baud");
  }
};

}  // namespace

void set_check_step_hook(check_step_hook hook, void* context) {
  step_hook = hook;
  step_context = context;
}

int check_pack(const std::string& dir, check_format format, std::ostream& out,
               std::ostream& err) {
  const inside_folder inside(dir);
  if (const int e = inside.error()) {
    err << "qorart: " << printable_name(dir) << ": " << std::strerror(e)
        << '\n';
    return 2;
  }
  if (DIR* d = opendir(".")) {
    closedir(d);
  } else {
    err << "qorart: " << printable_name(dir) << ": " << std::strerror(errno)
        << '\n';
    return 2;
  }
  check_report report;
  pack_check(report).run();
  if (format == check_format::json)
    report.write_json(out, printable_name(dir));
  else
    report.write_text(out);
  return report.status();
}
