// A picture packed in four bytes a cell (the glyph and its blink in 10
// bits, each colour an index of 11), for the readings whose pictures run to
// thousands of rows: 10,000 rows of 80 columns take 3.2 MB where whole
// cells would take 4.8. Rows are drawn packed and read back one at a time.
#pragma once

#include <cstdint>
#include <vector>

#include "art/picture/palette_index.h"
#include "art/picture/picture_source.h"

// A cell packed, and back.
constexpr uint32_t pack_cell(picture_cell c) {
  return static_cast<uint32_t>(c.glyph()) | (c.blinks() ? 1u << 9 : 0u) |
         (c.fg & 0x7FFu) << 10 | (c.bg & 0x7FFu) << 21;
}
constexpr picture_cell unpack_cell(uint32_t v) {
  return {static_cast<uint16_t>((v & 0x1FF) |
                                (v & 1u << 9 ? picture_cell::blink_bit : 0)),
          static_cast<uint16_t>(v >> 10 & 0x7FF),
          static_cast<uint16_t>(v >> 21)};
}
// The parts of a packed cell.
inline constexpr uint32_t packed_glyph_bits = 0x3FF;  // with its blink
inline constexpr int packed_background_shift = 21;
// What rows are made of: a space, grey on black.
inline constexpr uint32_t packed_blank = pack_cell({' ', 7, 0});

class packed_picture final : public picture_source, public picture_sink {
 public:
  static constexpr std::size_t most_colours = 2048;

  // No rows yet, width columns (1 to 4096) in the standard text colours;
  // rows past max_rows are cut and looks().cut says so.
  packed_picture(int width, int max_rows);
  // Its palette index points into its looks: it stays where it is made.
  packed_picture(const packed_picture&) = delete;
  packed_picture& operator=(const packed_picture&) = delete;

  picture& looks() { return looks_; }
  const picture& looks() const override { return looks_; }
  // The rows kept (those spilled are gone), from first_row() down.
  int rows() const override;
  const picture_cell* row(int r) const override;

  int first_row() const { return first_; }
  int end_row() const { return first_ + rows(); }
  int max_rows() const { return max_rows_; }
  // The rows the picture may have in all: max_rows, or more with a spill.
  int limit() const { return limit_; }

  // Row y (counted from the picture's top) to draw on, blank rows added down
  // to it; nullptr for a row spilled already, or past max_rows (the picture
  // is then cut).
  uint32_t* row_to_draw(int y);
  // Row y as it is, nullptr for a row not kept.
  const uint32_t* packed_row(int y) const;
  // n rows of fill put in at row y, those below moving down (past
  // max_rows they are lost); or taken out at y, those below moving up. Only
  // rows kept move: nothing is added below the last row.
  void insert_rows(int y, int n, uint32_t fill);
  void delete_rows(int y, int n);
  // The picture cut down to its first columns (fewer than it has).
  void narrow_to(int columns);

  // The palette index of a 24-bit colour; past most_colours the nearest
  // colour there is.
  uint16_t colour(rgb8 c) { return colours_.of(c); }

  // As a sink: begin starts afresh in the looks given (its width, palette,
  // font and aspect), rows are added at the bottom.
  void begin(const picture& looks) override;
  void put_row(const picture_cell* cells) override;

  // Rows past max_rows are handed to to (a chunk of the top rows at a
  // time) instead of being cut, and are gone from the picture, until the
  // picture is limit rows tall; rows past that are cut. flush hands over
  // the rows kept.
  void spill_to(picture_sink& to, int limit);
  void flush();

 private:
  // Hands the rows above row y to the spill, blank ones for rows never
  // drawn.
  void spill_until(int y);

  picture looks_;
  int max_rows_;
  int limit_;
  palette_index colours_;
  std::vector<uint32_t> cells_;
  int first_ = 0;
  picture_sink* spill_ = nullptr;
  mutable std::vector<picture_cell> row_;
};
