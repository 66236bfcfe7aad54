// What writers read and what readings hand their rows to. A writer reads a
// picture_source: the picture's looks and its rows one at a time from the
// top, whether the picture is kept whole or packed. A reading whose rows
// are final as it makes them hands them to a picture_sink, so that a
// writer that streams keeps none of them.
#pragma once

#include "art/picture/picture.h"

class picture_source {
 public:
  virtual ~picture_source() = default;
  // The width, palette, font and aspect the rows are drawn in; its cells
  // are not the rows to read.
  virtual const picture& looks() const = 0;
  virtual int rows() const = 0;
  // Row r's looks().width cells, valid until the next call.
  virtual const picture_cell* row(int r) const = 0;
};

// A picture kept whole, as a source.
class whole_picture final : public picture_source {
 public:
  explicit whole_picture(const picture& p) : p_(p) {}
  const picture& looks() const override { return p_; }
  int rows() const override { return p_.rows(); }
  const picture_cell* row(int r) const override { return p_.row(r); }

 private:
  const picture& p_;
};

class picture_sink {
 public:
  virtual ~picture_sink() = default;
  // Before the first row: the looks the rows are drawn in. It stays valid
  // while rows come, and its palette may grow on the way.
  virtual void begin(const picture& looks) = 0;
  // The next row from the top: looks.width cells.
  virtual void put_row(const picture_cell* cells) = 0;
};

// Hands every row of picture to sink, after its begin.
inline void put_rows(const picture_source& picture, picture_sink& sink) {
  sink.begin(picture.looks());
  for (int r = 0; r < picture.rows(); ++r) sink.put_row(picture.row(r));
}
