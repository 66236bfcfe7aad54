// QOR_REQ.FRM, the request form file: written while the form is filled in,
// the header first, each answer's line as soon as the answer is read, the
// free-text block last. Every create, write and close is checked; a failure
// is the fatal I/O stop. Over a form that is there already the new one is
// written under form_temp_name and replaces it only when complete, so that
// a run stopped half way leaves the earlier form whole.
#pragma once

#include "formgen/form_answers.h"

inline constexpr const char* form_file_name = "QOR_REQ.FRM";
// The PC's name for a file on its way: no pack file has it.
inline constexpr const char* form_temp_name = "QOR_REQ.$$$";

namespace form_file {

// Creates the file (or its temporary) and writes the layout's header.
void create(form_layout layout);
// Writes the line of field 1 to answer_line_count from form_answers.
void write_answer_line(int field);
// Writes the free-text block (fields 12 and 13), closes the file and puts
// it in place.
void finish();
// Closes a file left open by a run that was stopped, reporting nothing.
void abandon();

}  // namespace form_file
