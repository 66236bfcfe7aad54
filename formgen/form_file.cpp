#include "formgen/form_file.h"

#include <string_view>

#include "console/files.h"

answer_fields form_answers;

namespace {

pc_file file;
form_layout file_layout = form_layout::rows_50;
// Whether file is the temporary of a form that replaces an earlier one.
bool replacing = false;

// Header lines and answer labels of the two variants, spelled and spaced
// exactly as the group's form has them.
constexpr std::string_view header_50[] = {
    " ",
    "/\\-----------------------------/\\",
    "      QOR ANSI REQUEST FORM      ",
    "\\/-----------------------------\\/",
    " ",
};
constexpr std::string_view header_25[] = {
    "/\\------------------------/\\",
    "   QOR ANSI REQUEST FORM     ",
    "\\/------------------------\\/",
    " ",
};

constexpr std::string_view labels_50[answer_line_count] = {
    "System Name      : ", "BBS Software     : ",  "BBS Registered?   : ",
    "Sysops Handle   : ",  "Cosysop(s)        : ", "BBS Number       : ",
    "Supported Bauds  : ", "Storage          : ",  "Networks Carried : ",
    "Affiliations     : ", "LD Caller Bonuses: ",
};
constexpr std::string_view labels_25[answer_line_count] = {
    "System Name            : ", "BBS Software           : ",
    "BBS REgistered?        : ", "Sysops Handle         : ",
    "Cosysops               : ", "BBS #                  : ",
    "Baud rates             : ", "Storage                : ",
    "Nets Carried           : ", "Affiliations           : ",
    "LD Bonuses             : ",
};
constexpr std::string_view free_text_label_50 = "Additional Info:";
constexpr std::string_view free_text_label_25 = "Additional Information ";

// One line, label and text and line end, goes out in one write so that it
// is checked as one.
void write_line(std::string_view label, std::string_view text) {
  char line[255 + 255 + 2];
  std::size_t n = 0;
  for (char c : label) line[n++] = c;
  for (char c : text) line[n++] = c;
  line[n++] = '\r';
  line[n++] = '\n';
  write_file(file, std::string_view(line, n));
}

std::string_view stored_text(int field) {
  const answer_slot& slot = answer_table[field - 1];
  std::string_view text = (form_answers.*slot.field).view();
  return text.substr(0, static_cast<std::size_t>(slot.capacity));
}

}  // namespace

namespace form_file {

void create(form_layout layout) {
  file_layout = layout;
  // A form this user may write is there: the new one goes beside it, with
  // its permission bits. Anything else (nothing, or what cannot be written)
  // is created, or refused, where the name stands; so is a form in a folder
  // where nothing new can be made, rewritten in place as a PC would.
  const int mode = writable_file_mode(form_file_name);
  replacing =
      mode >= 0 && try_create_temporary(file, form_temp_name, mode) == io_ok;
  if (!replacing) create_file(file, form_file_name);
  if (layout == form_layout::rows_50)
    for (std::string_view line : header_50) write_line(line, {});
  else
    for (std::string_view line : header_25) write_line(line, {});
}

void write_answer_line(int field) {
  if (field < 1 || field > answer_line_count) return;
  const std::string_view* labels =
      file_layout == form_layout::rows_50 ? labels_50 : labels_25;
  write_line(labels[field - 1], stored_text(field));
}

void finish() {
  write_line(file_layout == form_layout::rows_50 ? free_text_label_50
                                                 : free_text_label_25,
             {});
  write_line({}, stored_text(12));
  write_line({}, stored_text(13));
  close_file(file);
  if (replacing) rename_file(file.name.view(), form_file_name);
}

void abandon() {
  if (is_open(file)) try_close(file);
}

}  // namespace form_file
