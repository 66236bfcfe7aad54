// A picture as UTF-8 text for a terminal or a pager: one line a row, the
// glyphs through code page 437, colours as SGR sequences resolved for the
// terminal's depth (24-bit colours exact in truecolor, the nearest in 256
// and 16), a reset at the end of every line, and nothing else: no byte of
// the file reaches the output as it is.
#pragma once

#include <cstdio>
#include <optional>
#include <vector>

#include "art/picture/picture_source.h"
#include "console/pictures/colours.h"

class text_writer final : public picture_sink {
 public:
  // colours: the depth to write colours for, none for glyphs alone.
  text_writer(std::FILE* out, std::optional<colour_depth> colours)
      : out_(out), colours_(colours) {}

  void begin(const picture& looks) override;
  // Writes the row at once, so that memory stays the same however long the
  // picture.
  void put_row(const picture_cell* cells) override;

 private:
  uint32_t resolved(uint16_t index);

  std::FILE* out_;
  std::optional<colour_depth> colours_;
  const picture* looks_ = nullptr;
  // The palette's colours as the terminal shows them, resolved as they
  // are first drawn.
  std::vector<uint32_t> resolved_;
  std::vector<char> line_;
};
