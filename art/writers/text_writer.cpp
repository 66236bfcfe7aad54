#include "art/writers/text_writer.h"

#include "console/cp437.h"
#include "console/pictures/sgr.h"

namespace {

constexpr uint32_t unresolved = 0xFFFFFFFF;

}  // namespace

void text_writer::begin(const picture& looks) {
  looks_ = &looks;
  resolved_.clear();
  line_.resize(static_cast<std::size_t>(looks.width) * (sgr_max_bytes + 3) + 8);
}

uint32_t text_writer::resolved(uint16_t index) {
  if (index >= resolved_.size())
    resolved_.resize(looks_->palette.size(), unresolved);
  uint32_t& r = resolved_[index];
  if (r == unresolved) r = resolve_colour(*colours_, looks_->palette[index]);
  return r;
}

void text_writer::put_row(const picture_cell* cells) {
  char* p = line_.data();
  cell_looks shown = {};
  for (int x = 0; x < looks_->width; ++x) {
    const picture_cell& c = cells[x];
    if (colours_) {
      const cell_looks looks = {resolved(c.fg), resolved(c.bg), c.blinks()};
      p = put_sgr(p, *colours_, x == 0 ? nullptr : &shown, looks);
      shown = looks;
    }
    p += cp437_utf8(static_cast<uint8_t>(c.glyph()), p);
  }
  if (colours_)
    for (const char* reset = "\x1b[0m"; *reset; ++reset) *p++ = *reset;
  *p++ = '\n';
  std::fwrite(line_.data(), 1, static_cast<std::size_t>(p - line_.data()),
              out_);
}
