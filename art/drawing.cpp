#include "art/drawing.h"

#include <array>

#include "ansi/ansi.h"
#include "ansi/pager.h"
#include "console/null_host.h"
#include "console/screen.h"

namespace {

constexpr int row_bytes = screen_columns * 2;

// A row of spaces, black on black.
constexpr std::array<uint8_t, row_bytes> blank = [] {
  std::array<uint8_t, row_bytes> cells{};
  for (int x = 0; x < row_bytes; x += 2) cells[x] = ' ';
  return cells;
}();

// Holds back blank rows until a row that shows something follows them, so
// that the picture ends with its last row that does; memory stays the same
// whatever the number of blank rows. A blank row held back is passed on as
// the row it looks like: spaces, black on black.
class trailing_blanks final : public row_sink {
 public:
  trailing_blanks(row_sink& to, bool ice) : to_(to), ice_(ice) {}

  void begin(const uint8_t (&palette)[256][3]) override { to_.begin(palette); }

  void put_row(const uint8_t* cells) override {
    if (blank_row(cells, ice_)) {
      ++held_;
      return;
    }
    for (; held_ > 0; --held_) to_.put_row(blank.data());
    to_.put_row(cells);
    passed_ = true;
  }

  // At the end: the rows still held back are the trailing ones.
  void finish() {
    if (!passed_) to_.put_row(blank.data());
  }

 private:
  row_sink& to_;
  bool ice_;
  long long held_ = 0;
  bool passed_ = false;
};

void pass_row(const uint8_t* row, void* sink) {
  static_cast<row_sink*>(sink)->put_row(row);
}

// Pictures never wait for a key; anything that asked would get Enter.
null_host no_keys;

}  // namespace

bool blank_row(const uint8_t* cells, bool ice) {
  for (int x = 0; x < row_bytes; x += 2) {
    const uint8_t c = cells[x];
    if ((c != 0 && c != ' ' && c != 0xFF) || background_of(cells[x + 1], ice))
      return false;
  }
  return true;
}

int draw_file(pc_file& f, const drawing_options& options, row_sink& sink) {
  trailing_blanks whole(sink, options.ice);
  row_sink& to = options.final_only ? sink : static_cast<row_sink&>(whole);
  const int status = run_program(no_keys, [&] {
    reset_console();
    set_text_mode(options.rows);
    ansi_init();
    to.begin(console.palette);
    if (!options.final_only) set_scroll_observer(pass_row, &to);
    draw_open_file(f);
  });
  set_scroll_observer(nullptr, nullptr);
  if (status != 0) return status;
  for (int row = 1; row <= console.rows; ++row) to.put_row(cell_at(1, row));
  if (!options.final_only) whole.finish();
  return 0;
}

void stored_picture::begin(const uint8_t (&palette)[256][3]) {
  for (int c = 0; c < 16; ++c) colours_[c] = text_colour_rgb8(palette, c);
}

void stored_picture::put_row(const uint8_t* cells) {
  if (rows() == max_rows) {
    cut_ = true;
    return;
  }
  cells_.insert(cells_.end(), cells, cells + row_bytes);
}
