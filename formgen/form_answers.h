// The 13 answers of the request form, the two layouts and the table that
// gives each answer its place on the form and its capacity.
#pragma once

#include "console/short_string.h"

enum class form_layout { rows_50, rows_25 };

struct answer_fields {
  short_string system_name;
  short_string bbs_software;
  short_string registered;
  short_string sysop;
  short_string cosysops;
  short_string bbs_number;
  short_string baud_rates;
  short_string storage;
  short_string networks;
  short_string affiliations;
  short_string long_distance_bonuses;
  short_string additional_1;
  short_string additional_2;
};

// Filled in table order while the form is on screen.
extern answer_fields form_answers;

inline constexpr int answer_count = 13;
// Fields 1 to 11 have a line of their own in the file; 12 and 13 go out
// together in its free-text block.
inline constexpr int answer_line_count = 11;

struct answer_slot {
  short_string answer_fields::*field;
  int capacity;  // characters kept of what is typed
  int column;    // of the first typed character
  int row_25;    // the 50-row form shows the same frame 22 rows lower
};

inline constexpr int form_50_row_offset = 22;

inline constexpr answer_slot answer_table[answer_count] = {
    {&answer_fields::system_name, 35, 19, 2},
    {&answer_fields::bbs_software, 35, 20, 3},
    {&answer_fields::registered, 15, 59, 3},
    {&answer_fields::sysop, 30, 13, 4},
    {&answer_fields::cosysops, 30, 53, 4},
    {&answer_fields::bbs_number, 35, 13, 5},
    {&answer_fields::baud_rates, 30, 28, 6},
    {&answer_fields::storage, 30, 15, 7},
    {&answer_fields::networks, 60, 7, 9},
    {&answer_fields::affiliations, 70, 7, 11},
    {&answer_fields::long_distance_bonuses, 70, 7, 13},
    {&answer_fields::additional_1, 80, 7, 15},
    {&answer_fields::additional_2, 80, 7, 16},
};

inline int answer_row(const answer_slot& slot, form_layout layout) {
  return layout == form_layout::rows_50 ? slot.row_25 + form_50_row_offset
                                        : slot.row_25;
}
