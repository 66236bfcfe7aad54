#include "viewer/gallery.h"

#include <cstring>

#include "ansi/pager.h"
#include "console/files.h"
#include "console/keys.h"
#include "console/screen.h"
#include "console/screen_helpers.h"
#include "pack_rules/art_files.h"
#include "pack_rules/descriptions.h"
#include "viewer/attributes.h"
#include "viewer/menus.h"
#include "viewer/not_found.h"
#include "viewer/saved_screen.h"

namespace {

// Work area rows 5..R-4; a panel takes its lines plus four rows.
int work_bottom() { return window_bottom() - 4; }

// n / 2 to the nearest whole number, halves away from zero.
int half_rounded(int n) { return n >= 0 ? (n + 1) / 2 : -((-n + 1) / 2); }

// The picker panel moves left by one column per step, straight in the
// cells; the column behind it keeps what it held.
void slide_left() {
  for (int c = 21; c >= 3; --c)
    for (int row = 5; row <= work_bottom(); ++row)
      std::memmove(cell_at(c - 1, row), cell_at(c, row), 40 * 2);
}

void slide_back() {
  for (int c = 2; c <= 20; ++c)
    for (int row = 5; row <= work_bottom(); ++row) {
      std::memmove(cell_at(c + 1, row), cell_at(c, row), 38 * 2);
      move_cursor(c, row);
      write_char(' ');
    }
}

// A list too long for the centred place: its rows are kept inside the panel.
bool list_outgrows_centre() {
  return half_rounded(window_bottom() - file_count - 4) < 5;
}

// How many of n lines fit inside the work area, and the top row of a
// panel that holds them.
int panel_lines(int n) {
  const int fit = work_bottom() - 5 + 1 - 4;
  if (n <= fit) return n;
  return fit > 1 ? fit : 1;
}

int panel_top(int n) {
  const int top = half_rounded(window_bottom() - panel_lines(n) - 4);
  // A list too long for the centred place starts at the work area's top.
  return top < 5 ? 5 : top;
}

// The description field: columns 59 to 78, between the file name and the
// panel's right edge.
constexpr int description_column = 59;

// A description goes straight into the cells of its field, cut to it, the
// rest of the field blank: a long one cannot wrap over the other rows, a
// byte such as 7, 8 or 10 is drawn as its glyph and never acted on, and a
// field whose file can no longer be read keeps nothing of an earlier pass.
// The cursor ends behind the text, as after writing it.
void put_description(int row, const short_string& text) {
  const int shown = text.len < description_width ? text.len : description_width;
  for (int i = 0; i < description_width; ++i) {
    uint8_t* cell = cell_at(description_column + i, row);
    cell[0] = i < shown ? text[static_cast<std::size_t>(i)] : ' ';
    cell[1] = i < shown ? text_attr : attr_raised;
  }
  move_cursor(description_column + shown, row);
}

// The file on the whole screen; one that cannot be opened (a folder named
// like art, a file of someone else's) is reported as a missing document is.
void show_art_file(std::string_view name) {
  save_screen();
  if (can_open_read(name)) {
    page_file(name, 0);
    // An erase in the file leaves the window at the art's 25 rows; the
    // list and the slides belong to the whole screen.
    set_window(1, 1, 80, screen_rows());
  } else {
    clear_area(1, 5, 80, static_cast<uint8_t>(work_bottom()));
    write_not_found(name);
    read_key();
  }
  restore_screen();
}

}  // namespace

void draw_panel(int left, int n) {
  const int lines = panel_lines(n);
  const int right = left + 37;
  const int top = panel_top(n);
  const int bottom = top + lines + 3;
  draw_bevel_box(left, top, right, bottom);
  text_attr = attr_raised;
}

void draw_artist_names() {
  const int top = half_rounded(window_bottom() - 14);
  for (int i = 1; i <= artist_count; ++i) {
    const short_string& name = artist_table[i].name;
    text_attr = i == selected_artist ? attr_raised : attr_line;
    move_cursor(21 + (37 - static_cast<int>(name.size())) / 2, top + 1 + i);
    write_text(name);
  }
}

void draw_file_rows() {
  const int lines = panel_lines(file_count);
  const int top = panel_top(file_count);
  const bool fenced = list_outgrows_centre();
  if (selected_file < first_file) first_file = selected_file;
  if (selected_file >= first_file + lines)
    first_file = static_cast<uint8_t>(selected_file - lines + 1);
  for (int line = 1; line <= lines; ++line) {
    const int k = first_file + line - 1;
    const int row = top + 1 + line;
    if (fenced) {
      // After a scroll the row shows another file: blank its face first.
      text_attr = attr_raised;
      move_cursor(44, row);
      write_text("                                   ");
    }
    text_attr = k == selected_file ? attr_raised : attr_line;
    move_cursor(44, row);
    write_text(file_table[k]);
    put_description(row, file_description(file_table[k]));
  }
}

artist_record pick_artist(uint8_t& last_key) {
  uint8_t picked = 0;
  for (bool done = false; !done;) {
    draw_artist_names();
    last_key = read_key();
    if (last_key == key_enter) {
      selected_file = 1;
      picked = selected_artist;
      done = true;
    } else if (last_key == key_esc) {
      done = true;
    } else if (last_key == 0) {
      last_key = read_key();
      if (last_key == scan_up)
        --selected_artist;
      else if (last_key == scan_down)
        ++selected_artist;
      else if (last_key == scan_left || last_key == scan_right)
        done = true;
    }
    if (selected_artist > artist_count) selected_artist = 1;
    if (selected_artist < 1) selected_artist = artist_count;
  }
  text_attr = attr_cleared;
  if (last_key == key_enter) slide_left();
  return artist_table[picked];
}

void list_artist_files(const artist_record& artist) {
  file_count = 0;
  first_file = 1;
  short_string name;
  for (int status = find_first("*.*", 63, name); status == 0;
       status = find_next(name))
    if (file_count < file_table_capacity && is_art_file(name, artist.code))
      file_table[++file_count] = name;

  if (file_count == 0) {
    draw_panel(42, 1);
    move_cursor(54, window_bottom() / 2);
    text_attr = attr_line;
    write_text("No ansi found");
    read_key();
  } else {
    draw_panel(42, file_count);
    for (bool done = false; !done;) {
      draw_file_rows();
      const uint8_t key = read_key();
      if (key == key_enter) {
        show_art_file(file_table[selected_file]);
      } else if (key == key_esc) {
        done = true;
      } else if (key == 0) {
        const uint8_t scan = read_key();
        if (scan == scan_up)
          --selected_file;
        else if (scan == scan_down)
          ++selected_file;
        else if (scan == scan_left || scan == scan_right)
          done = true;
      }
      if (selected_file > file_count) selected_file = 1;
      if (selected_file == 0) selected_file = file_count;
    }
  }

  clear_area(42, 5, 79, static_cast<uint8_t>(work_bottom()));
  text_attr = attr_cleared;
  slide_back();
}

void open_gallery(uint8_t& last_key) {
  draw_panel(21, artist_count);
  for (;;) {
    const artist_record artist = pick_artist(last_key);
    if (artist.name == artist_table[0].name) return;
    list_artist_files(artist);
  }
}
