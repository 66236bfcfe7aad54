// A picture as UTF-8 text for a terminal or a pager: one line a row, the
// glyphs through code page 437, colours as SGR sequences resolved for the
// terminal's depth, a reset at the end of every line, and nothing else: no
// byte of the file reaches the output as it is.
#pragma once

#include <cstdio>
#include <optional>

#include "art/drawing.h"
#include "console/pictures/colours.h"

class text_writer final : public row_sink {
 public:
  // colours: the depth to write colours for, none for glyphs alone.
  text_writer(std::FILE* out, std::optional<colour_depth> colours, bool ice)
      : out_(out), colours_(colours), ice_(ice) {}

  void begin(const uint8_t (&palette)[256][3]) override;
  // Writes the row at once, so that memory stays the same however long the
  // picture.
  void put_row(const uint8_t* cells) override;

 private:
  std::FILE* out_;
  std::optional<colour_depth> colours_;
  bool ice_;
  uint32_t colour_[16] = {};
};
