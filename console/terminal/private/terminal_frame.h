// Turns the console model into the bytes that bring a terminal from the
// last frame it was sent to the model's current state: only changed cells,
// rows that moved by the terminal's scrolling where that is fewer bytes,
// colours resolved through the colour registers (or a cell layer's own),
// every character as its code page 437 glyph. Pure: no terminal, and no
// allocation after its construction.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "console/pictures/colours.h"
#include "console/screen.h"

// Longest size notice, in bytes (all ASCII: one byte a column).
inline constexpr std::size_t max_size_notice = 128;

// The notice for a terminal of columns x rows too small for rows_needed:
// the size there is, the size program needs, what to do. Shortened to fit
// width columns (cut only below 5). Writes it into out (max_size_notice
// bytes); returns its length.
std::size_t size_notice(char* out, int width, std::string_view program,
                        int columns, int rows, int rows_needed);

class frame_renderer {
 public:
  // Room a frame can take at most: every cell with a move, a full colour
  // change and a three-byte glyph, plus brackets, notice and cursor.
  static constexpr std::size_t max_frame_bytes =
      static_cast<std::size_t>(screen_columns) * max_screen_rows * 64 + 1024;

  // program names the program in the size notice.
  explicit frame_renderer(colour_depth depth = colour_depth::truecolor,
                          std::string_view program = "the program");

  // The terminal's size in cells; the next frame redraws everything.
  void resize(int columns, int rows);
  // The colours the terminal takes; the next frame redraws everything.
  void set_depth(colour_depth depth) {
    depth_ = depth;
    full_ = true;
  }
  // Forgets what the terminal shows: the next frame redraws everything.
  void invalidate() { full_ = true; }
  // Whether the program draws for fewer rows on a terminal with fewer
  // (screen_events.h): then only a terminal narrower than the screen gets
  // the size notice.
  void take_fewer_rows(bool on);
  // The rows of a screen of model_rows the terminal shows from the top.
  int rows_shown(int model_rows) const;

  // Writes into out (max_frame_bytes) what the terminal needs to show
  // model; returns the count, 0 when the terminal already shows it.
  std::size_t render(const console_state& model, char* out);

 private:
  // Rows [top, bottom] (0-based) of the terminal scrolled up by shift rows,
  // or down by -shift.
  struct row_move {
    int top, bottom, shift;
  };
  // The cursor and colours the terminal stands at.
  struct pen {
    int x, y;  // -1 when not known
    bool sgr_known;
    uint64_t sgr;
  };

  bool too_small(int model_rows) const;
  void take_cells(const console_state& model, int rows, int columns);
  void take_layer(const cell_layer& layer, int rows, int columns);
  uint32_t layer_colour(uint32_t rgb);
  char* draw_changes(char* p, int rows, int columns);
  char* draw_moved(char* p, int rows, int columns);
  row_move moved_rows(int rows, int columns) const;
  char* scroll(char* p, const row_move& m);
  char* move_cursor_to(char* p, int x, int y, const uint64_t* shown_row) const;

  colour_depth depth_;
  char program_[32];  // printable ASCII
  std::size_t program_length_ = 0;
  int term_columns_ = screen_columns;
  int term_rows_ = 25;
  int model_rows_ = 0;  // row count of the last frame
  bool full_ = true;
  bool fewer_rows_ = false;
  // What each cell on the terminal shows (glyph, blink, colours), or
  // unknown_cell; what each is to show; and what it showed before a
  // frame tried both with and without scrolling.
  uint64_t shown_[max_screen_rows * screen_columns];
  uint64_t next_[max_screen_rows * screen_columns];
  uint64_t before_[max_screen_rows * screen_columns];
  static constexpr uint64_t unknown_cell = ~uint64_t{0};
  // Where the terminal cursor stands (0-based), -1 when not known.
  int cursor_x_ = -1, cursor_y_ = -1;
  // The terminal's current blink and colours, as a cell's looks.
  bool sgr_known_ = false;
  uint64_t sgr_ = 0;
  int cursor_visible_ = -1;  // 0 hidden, 1 shown, -1 not known
  // A layer's colours as the depth shows them, the last few looked up:
  // 24-bit colour and 1 << 24 in key, the resolved colour in value.
  struct resolved_colour {
    uint32_t key, value;
  };
  resolved_colour colours_[256] = {};
  // The frame drawn the other way, while both are tried.
  std::vector<char> trial_;
};
