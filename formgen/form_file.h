// QOR_REQ.FRM, the request form file: written while the form is filled in,
// the header first, each answer's line as soon as the answer is read, the
// free-text block last. Every create, write and close is checked; a failure
// is the fatal I/O stop.
#pragma once

#include "formgen/form_answers.h"

inline constexpr const char* form_file_name = "QOR_REQ.FRM";

namespace form_file {

// Creates or empties the file and writes the layout's header.
void create(form_layout layout);
// Writes the line of field 1 to answer_line_count from form_answers.
void write_answer_line(int field);
// Writes the free-text block (fields 12 and 13) and closes the file.
void finish();
// Closes a file left open by a run that was stopped, reporting nothing.
void abandon();

}  // namespace form_file
