// What qorart view puts on the screen's cell layer: the picture's rows and
// columns in view, the status line on the last row the user sees, and the
// help and info boxes over the picture. Nothing here allocates.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "art/picture/picture_source.h"
#include "console/cell_layer.h"

// Where the view stands in a picture, and the rows it has to show it in.
struct picture_place {
  int top = 0;    // the picture's first row shown
  int left = 0;   // and its first column
  int area = 24;  // rows for the picture: those seen but the status line
};

// The picture's rows top to top + area - 1 and columns left to left + 79
// on the layer's rows 1 to area; past the picture's end, the line that
// says where it was cut (when it was) and then blank rows.
void draw_picture(cell_layer& layer, const picture_source& source,
                  const picture_place& at);

// What the status line says.
struct view_status {
  std::string_view name;  // code page 437, as are the rest
  std::string_view title, author;
  // In place of name, title and author when not empty.
  std::string_view message;
  int rows = 0, width = 80;  // the picture's
  bool more = false;         // rows still to come, while it is read
  int pace = 0;              // rows a second while scrolling on its own
};

// The status line on row `row`, in the menu bar's colours.
void draw_status(cell_layer& layer, int row, const view_status& s,
                 const picture_place& at);

// The keys, in a box over the picture, on a screen of `rows` rows seen.
void draw_help(cell_layer& layer, int rows);
// Lines (code page 437) in a box over the picture, under a title.
void draw_info(cell_layer& layer, int rows, std::string_view title,
               const std::vector<std::string>& lines);

// Rows from `from` to the screen's last, blank.
void blank_rows(cell_layer& layer, int from);
