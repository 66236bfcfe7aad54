#include "art/picture/packed_picture.h"

#include <algorithm>

packed_picture::packed_picture(int width, int max_rows)
    : max_rows_(max_rows),
      limit_(max_rows),
      colours_(looks_.palette, most_colours,
               palette_index::when_full::nearest) {
  looks_.width = width;
  looks_.palette = standard_text_colours();
  // The whole picture's room at once: untouched until drawn, and never
  // moved on the way.
  cells_.reserve(static_cast<std::size_t>(max_rows) * width);
}

int packed_picture::rows() const {
  return static_cast<int>(cells_.size() / looks_.width);
}

const picture_cell* packed_picture::row(int r) const {
  row_.resize(looks_.width);
  const uint32_t* from =
      cells_.data() + static_cast<std::size_t>(r) * looks_.width;
  for (int x = 0; x < looks_.width; ++x) row_[x] = unpack_cell(from[x]);
  return row_.data();
}

uint32_t* packed_picture::row_to_draw(int y) {
  if (y < first_) return nullptr;
  if (y >= limit_) {
    looks_.cut = true;
    return nullptr;
  }
  if (y >= first_ + max_rows_)
    spill_until(
        std::max(y - max_rows_ + 1, first_ + std::max(1, max_rows_ / 4)));
  const auto needed = static_cast<std::size_t>(y - first_ + 1) * looks_.width;
  if (cells_.size() < needed) cells_.resize(needed, packed_blank);
  return cells_.data() + static_cast<std::size_t>(y - first_) * looks_.width;
}

const uint32_t* packed_picture::packed_row(int y) const {
  if (y < first_ || y >= end_row()) return nullptr;
  return cells_.data() + static_cast<std::size_t>(y - first_) * looks_.width;
}

void packed_picture::insert_rows(int y, int n, uint32_t fill) {
  if (y < first_ || y >= end_row() || n <= 0) return;
  const std::size_t w = looks_.width;
  const auto at = static_cast<std::size_t>(y - first_) * w;
  const std::size_t room =
      static_cast<std::size_t>(std::min(max_rows_, limit_ - first_)) * w;
  const std::size_t moved =
      std::min<std::size_t>(static_cast<std::size_t>(n) * w, room - at);
  if (cells_.size() + moved > room) {
    looks_.cut = true;
    cells_.resize(room - moved);
  }
  cells_.insert(cells_.begin() + static_cast<std::ptrdiff_t>(at), moved, fill);
}

void packed_picture::delete_rows(int y, int n) {
  if (y < first_ || y >= end_row() || n <= 0) return;
  const std::size_t w = looks_.width;
  const auto at = static_cast<std::size_t>(y - first_) * w;
  const std::size_t gone = std::min<std::size_t>(
      static_cast<std::size_t>(n) * w, cells_.size() - at);
  cells_.erase(cells_.begin() + static_cast<std::ptrdiff_t>(at),
               cells_.begin() + static_cast<std::ptrdiff_t>(at + gone));
}

void packed_picture::narrow_to(int columns) {
  if (columns < 1 || columns >= looks_.width) return;
  const int kept = rows();
  for (int r = 0; r < kept; ++r)
    std::copy_n(cells_.begin() + static_cast<std::ptrdiff_t>(r) * looks_.width,
                columns,
                cells_.begin() + static_cast<std::ptrdiff_t>(r) * columns);
  cells_.resize(static_cast<std::size_t>(kept) * columns);
  looks_.width = columns;
}

void packed_picture::begin(const picture& looks) {
  looks_.width = looks.width;
  looks_.palette = looks.palette;
  looks_.font = looks.font;
  looks_.dos_aspect = looks.dos_aspect;
  looks_.cut = false;
  colours_.forget();
  cells_.clear();
  first_ = 0;
}

void packed_picture::put_row(const picture_cell* cells) {
  uint32_t* to = row_to_draw(end_row());
  if (!to) return;
  for (int x = 0; x < looks_.width; ++x) to[x] = pack_cell(cells[x]);
}

void packed_picture::spill_to(picture_sink& to, int limit) {
  spill_ = &to;
  limit_ = std::max(limit, max_rows_);
  to.begin(looks_);
}

void packed_picture::spill_until(int y) {
  const int kept = std::min(y - first_, rows());
  for (int r = 0; r < kept; ++r) spill_->put_row(row(r));
  if (first_ + kept < y) {
    const std::vector<picture_cell> blank_row(looks_.width,
                                              unpack_cell(packed_blank));
    for (int r = first_ + kept; r < y; ++r) spill_->put_row(blank_row.data());
  }
  cells_.erase(
      cells_.begin(),
      cells_.begin() + static_cast<std::ptrdiff_t>(kept) * looks_.width);
  first_ = y;
}

void packed_picture::flush() {
  if (spill_) spill_until(end_row());
}
