#include "pane_screen.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "console/cp437.h"
#include "console/utf8.h"

namespace {

int xterm_256_rgb(int n) {
  static const int base16[16] = {0x000000, 0x800000, 0x008000, 0x808000,
                                 0x000080, 0x800080, 0x008080, 0xc0c0c0,
                                 0x808080, 0xff0000, 0x00ff00, 0xffff00,
                                 0x0000ff, 0xff00ff, 0x00ffff, 0xffffff};
  if (n < 16) return base16[n];
  if (n < 232) {
    n -= 16;
    static const int level[6] = {0, 95, 135, 175, 215, 255};
    return level[n / 36] << 16 | level[n / 6 % 6] << 8 | level[n % 6];
  }
  const int g = 8 + (n - 232) * 10;
  return g << 16 | g << 8 | g;
}

// Applies one SGR sequence's parameters to the current looks.
void apply_sgr(std::string_view params, pane_cell& looks) {
  std::vector<int> p;
  int n = 0;
  bool any = false;
  for (char c : params) {
    if (c >= '0' && c <= '9') {
      n = n * 10 + (c - '0');
      any = true;
    } else {
      p.push_back(any ? n : 0);
      n = 0;
      any = false;
    }
  }
  p.push_back(any ? n : 0);
  for (std::size_t i = 0; i < p.size(); ++i) {
    const int v = p[i];
    if (v == 0) {
      looks.fg = looks.bg = -1;
      looks.blink = false;
    } else if (v == 5 || v == 6) {
      looks.blink = true;
    } else if (v == 25) {
      looks.blink = false;
    } else if (v >= 30 && v <= 37) {
      looks.fg = xterm_256_rgb(v - 30);
    } else if (v >= 90 && v <= 97) {
      looks.fg = xterm_256_rgb(v - 90 + 8);
    } else if (v >= 40 && v <= 47) {
      looks.bg = xterm_256_rgb(v - 40);
    } else if (v >= 100 && v <= 107) {
      looks.bg = xterm_256_rgb(v - 100 + 8);
    } else if (v == 39) {
      looks.fg = -1;
    } else if (v == 49) {
      looks.bg = -1;
    } else if ((v == 38 || v == 48) && i + 1 < p.size()) {
      int rgb = -1;
      if (p[i + 1] == 2 && i + 4 < p.size()) {
        rgb = p[i + 2] << 16 | p[i + 3] << 8 | p[i + 4];
        i += 4;
      } else if (p[i + 1] == 5 && i + 2 < p.size()) {
        rgb = xterm_256_rgb(p[i + 2]);
        i += 2;
      } else {
        continue;
      }
      (v == 38 ? looks.fg : looks.bg) = rgb;
    }
  }
}

}  // namespace

pane_screen pane_screen::parse(std::string_view capture) {
  pane_screen s;
  pane_cell looks;
  std::vector<pane_cell> row;
  std::size_t i = 0;
  while (i < capture.size()) {
    const unsigned char c = static_cast<unsigned char>(capture[i]);
    if (c == '\n') {
      s.cells_.push_back(std::move(row));
      row.clear();
      ++i;
    } else if (c == 0x1b && i + 1 < capture.size() && capture[i + 1] == '[') {
      std::size_t end = i + 2;
      while (end < capture.size() &&
             !(capture[end] >= 0x40 && capture[end] <= 0x7e))
        ++end;
      if (end < capture.size() && capture[end] == 'm')
        apply_sgr(capture.substr(i + 2, end - i - 2), looks);
      i = end + 1;
    } else if (c == 0x1b) {
      i += 2;  // other escapes carry no cell
    } else {
      const std::size_t n =
          std::max<std::size_t>(utf8_decode(capture.substr(i)).size, 1);
      pane_cell cell = looks;
      cell.glyph = std::string(capture.substr(i, n));
      row.push_back(std::move(cell));
      i += n;
    }
  }
  if (!row.empty()) s.cells_.push_back(std::move(row));
  return s;
}

const pane_cell& pane_screen::at(int column, int row) const {
  static const pane_cell outside;
  if (row < 1 || row > rows()) return outside;
  const auto& r = cells_[static_cast<std::size_t>(row - 1)];
  if (column < 1 || column > static_cast<int>(r.size())) return outside;
  return r[static_cast<std::size_t>(column - 1)];
}

std::string pane_screen::text(int column, int row, int length) const {
  std::string s;
  for (int c = column; c < column + length; ++c) s += at(c, row).glyph;
  return s;
}

std::string pane_screen::row_text(int row) const {
  if (row < 1 || row > rows()) return "";
  std::string s;
  for (const pane_cell& c : cells_[static_cast<std::size_t>(row - 1)])
    s += c.glyph;
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

bool pane_screen::contains(std::string_view text) const {
  for (int r = 1; r <= rows(); ++r)
    if (row_text(r).find(text) != std::string::npos) return true;
  return false;
}

int pane_screen::attr(int column, int row) const {
  const pane_cell& c = at(column, row);
  const int fg = pc_colour(c.fg), bg = pc_colour(c.bg);
  if (fg < 0 || bg < 0 || bg > 7) return -1;
  return (c.blink ? 0x80 : 0) | bg << 4 | fg;
}

bool pane_screen::blank(int left, int top, int right, int bottom) const {
  for (int r = top; r <= bottom; ++r)
    for (int c = left; c <= right; ++c) {
      const pane_cell& cell = at(c, r);
      if (cell.glyph != " " || (cell.bg != 0 && cell.bg != -1)) return false;
    }
  return true;
}

int pc_rgb(int colour) {
  // The standard registers: 6-bit levels 0, 21, 42, 63 scaled to 8 bits.
  static const int rgb[16] = {0x000000, 0x0000aa, 0x00aa00, 0x00aaaa,
                              0xaa0000, 0xaa00aa, 0xaa5500, 0xaaaaaa,
                              0x555555, 0x5555ff, 0x55ff55, 0x55ffff,
                              0xff5555, 0xff55ff, 0xffff55, 0xffffff};
  return rgb[colour & 15];
}

int pc_colour(int rgb) {
  for (int i = 0; i < 16; ++i)
    if (pc_rgb(i) == rgb) return i;
  return -1;
}

std::string repeat(std::string_view glyph, int count) {
  std::string s;
  for (int i = 0; i < count; ++i) s += glyph;
  return s;
}
