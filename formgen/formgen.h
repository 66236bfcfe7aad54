// The request form generator: the 50-row question, the two form layouts,
// the keyboard line input behind every answer, the closing screens.
#pragma once

#include "console/short_string.h"
#include "formgen/form_answers.h"

// The whole program: question, form, file, closing; returns for status 0.
void formgen_entry();

form_layout ask_display_rows();
void run_form_50();
void run_form_25();
void show_closing_50();
void show_closing_25();

// Reads a line at (column, row) and keeps its first capacity characters.
short_string read_answer(int column, int row, int capacity);
// One line typed at the cursor, at most read_line_capacity characters,
// without its line end.
short_string read_line();
inline constexpr int read_line_capacity = 126;
// Empties the line the recall keys take their characters from.
void forget_previous_line();
void wait_for_return();
