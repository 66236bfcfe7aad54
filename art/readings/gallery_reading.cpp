#include "art/readings/gallery_reading.h"

#include <array>
#include <optional>

#include "ansi/ansi.h"
#include "ansi/pager.h"
#include "console/null_host.h"
#include "console/screen.h"

namespace {

constexpr int row_bytes = screen_columns * 2;

// A row of the screen's character and attribute bytes as the picture's
// cells: bit 7 blink, or with ice the bright half of the background.
class cells_of_rows {
 public:
  cells_of_rows(picture_sink& to, bool ice) : to_(to), ice_(ice) {
    looks_.width = screen_columns;
    looks_.palette.resize(16);
    for (int c = 0; c < 16; ++c)
      looks_.palette[c] = text_colour_rgb8(console.palette, c);
    to_.begin(looks_);
  }

  void put(const uint8_t* cells) {
    for (int x = 0; x < screen_columns; ++x) {
      const uint8_t attr = cells[2 * x + 1];
      const bool blink = !ice_ && (attr & 0x80);
      row_[x] = {static_cast<uint16_t>(cells[2 * x] |
                                       (blink ? picture_cell::blink_bit : 0)),
                 static_cast<uint16_t>(attr & 15),
                 static_cast<uint16_t>(ice_ ? attr >> 4 : (attr >> 4) & 7)};
    }
    to_.put_row(row_.data());
  }

  bool ice() const { return ice_; }

 private:
  picture_sink& to_;
  bool ice_;
  picture looks_;
  std::array<picture_cell, screen_columns> row_;
};

// A row shows nothing: every glyph 0, 32 or 255, every background black.
bool blank_row(const uint8_t* cells, bool ice) {
  for (int x = 0; x < row_bytes; x += 2) {
    const uint8_t c = cells[x];
    const int background = ice ? cells[x + 1] >> 4 : (cells[x + 1] >> 4) & 7;
    if ((c != 0 && c != ' ' && c != 0xFF) || background) return false;
  }
  return true;
}

// A row of spaces, black on black.
constexpr std::array<uint8_t, row_bytes> blank = [] {
  std::array<uint8_t, row_bytes> cells{};
  for (int x = 0; x < row_bytes; x += 2) cells[x] = ' ';
  return cells;
}();

// Where the rows go: all of them, or with trailing blank rows held back
// until a row that shows something follows them, so that the picture ends
// with its last row that does; memory stays the same whatever the number
// of blank rows. A blank row held back is passed on as the row it looks
// like: spaces, black on black.
class row_filter {
 public:
  row_filter(cells_of_rows& to, bool whole) : to_(to), whole_(whole) {}

  void put(const uint8_t* cells) {
    if (!whole_) return to_.put(cells);
    if (blank_row(cells, to_.ice())) {
      ++held_;
      return;
    }
    for (; held_ > 0; --held_) to_.put(blank.data());
    to_.put(cells);
    passed_ = true;
  }

  // At the end: the rows still held back are the trailing ones.
  void finish() {
    if (whole_ && !passed_) to_.put(blank.data());
  }

 private:
  cells_of_rows& to_;
  bool whole_;
  long long held_ = 0;
  bool passed_ = false;
};

void pass_row(const uint8_t* row, void* filter) {
  static_cast<row_filter*>(filter)->put(row);
}

// Pictures never wait for a key; anything that asked would get Enter.
null_host no_keys;

}  // namespace

int read_gallery(pc_file& f, const drawing_options& options,
                 picture_sink& sink) {
  std::optional<cells_of_rows> rows;
  std::optional<row_filter> filter;
  const int status = run_program(no_keys, [&] {
    reset_console();
    set_text_mode(options.rows);
    ansi_init();
    rows.emplace(sink, options.ice);
    filter.emplace(*rows, !options.final_only);
    if (!options.final_only) set_scroll_observer(pass_row, &*filter);
    draw_open_file(f);
  });
  set_scroll_observer(nullptr, nullptr);
  if (status != 0) return status;
  for (int row = 1; row <= console.rows; ++row) filter->put(cell_at(1, row));
  filter->finish();
  return 0;
}
