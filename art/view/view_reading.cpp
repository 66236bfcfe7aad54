#include "art/view/view_reading.h"

#include <cstring>

#include "art/art_file.h"
#include "art/picture/canvas.h"
#include "console/files.h"

namespace {

// The gallery's rows of character and attribute as picture cells.
class picture_rows final : public row_sink {
 public:
  picture_rows(picture& p, bool ice)
      : canvas_(p, 80, view_max_rows), p_(p), ice_(ice) {}

  void begin(const uint8_t (&palette)[256][3]) override {
    for (int c = 0; c < 16; ++c)
      p_.palette[static_cast<std::size_t>(c)] = text_colour_rgb8(palette, c);
  }
  void put_row(const uint8_t* cells) override {
    const int y = canvas_.rows();
    for (int x = 0; x < 80; ++x) {
      picture_cell* c = canvas_.at(x, y);
      if (!c) return;
      const uint8_t ch = cells[2 * x], attr = cells[2 * x + 1];
      c->code = static_cast<uint16_t>(
          ch | (blinks(attr, ice_) ? picture_cell::blink_bit : 0));
      c->fg = attr & 15;
      c->bg = static_cast<uint16_t>(background_of(attr, ice_));
    }
  }

 private:
  canvas canvas_;
  picture& p_;
  bool ice_;
};

pc_file file;

}  // namespace

std::string read_view_file(const std::string& path, const view_reading& how,
                           int, viewed_file& out) {
  std::string reason;
  if (!open_art_file(file, path, reason)) return reason;
  picture_rows rows(out.looks(), how.gallery.ice);
  const int e = draw_file(file, how.gallery, rows);
  try_close(file);
  if (e != 0) return std::strerror(e);
  out.title.clear();
  out.author.clear();
  out.info = {"drawn as  ANSI, the gallery's reading, 80 columns"};
  return "";
}
