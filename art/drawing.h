// What qorart draws: a file through the pager on a fresh screen and a fresh
// interpreter, as the gallery shows it, and the picture that makes: every
// row that scrolled off the top, then the final screen.
#pragma once

#include <cstdint>
#include <vector>

#include "console/pictures/colours.h"

struct pc_file;

struct drawing_options {
  int rows = 25;  // 25 or 50
  // Just the final screen, all its rows.
  bool final_only = false;
  // Attribute bit 7 selects a bright background instead of blink.
  bool ice = false;
};

// Where a picture's rows go, top to bottom: 80 cells of character and
// attribute (160 bytes) each.
class row_sink {
 public:
  virtual ~row_sink() = default;
  // Before the first row, with the colour registers the screen shows.
  virtual void begin(const uint8_t (&palette)[256][3]) = 0;
  virtual void put_row(const uint8_t* cells) = 0;
};

// Draws the file open in f and hands its picture to sink: by default the
// whole picture with its trailing blank rows dropped (at least one row
// stays), with final_only the final screen. Returns 0, or the I/O error
// number when reading the file failed.
int draw_file(pc_file& f, const drawing_options& options, row_sink& sink);

// A row shows nothing: every glyph 0, 32 or 255, every background black.
bool blank_row(const uint8_t* cells, bool ice);

// The colour number a cell's background shows: 0-7, or 0-15 with bit 7 as
// a bright background.
inline int background_of(uint8_t attr, bool ice) {
  return ice ? attr >> 4 : (attr >> 4) & 7;
}
// Whether a cell blinks; never with bit 7 as a bright background.
inline bool blinks(uint8_t attr, bool ice) { return !ice && (attr & 0x80); }

// A picture kept whole for png and html, cut at max_rows.
class stored_picture final : public row_sink {
 public:
  static constexpr int max_rows = 10000;

  void begin(const uint8_t (&palette)[256][3]) override;
  void put_row(const uint8_t* cells) override;

  int rows() const { return static_cast<int>(cells_.size() / 160); }
  const uint8_t* row(int i) const { return cells_.data() + i * 160; }
  // The 16 text colours as the screen showed them.
  const rgb8& colour(int c) const { return colours_[c]; }
  // Rows were left out past max_rows.
  bool cut() const { return cut_; }

 private:
  std::vector<uint8_t> cells_;
  rgb8 colours_[16] = {};
  bool cut_ = false;
};
