// Two pictures of the same art compared cell by cell as (glyph, foreground,
// background), each renderer's glyph shapes learnt from a calibration
// picture it drew, so that a glyph two fonts draw differently still counts
// as the same glyph.
//
// A calibration picture holds glyph G at column G % 16, row G / 16, white
// (FFFFFF) on blue (0000AA); a cell in it of any other colours marks a
// glyph that renderer could not be made to draw, and is left out.
//
// A cell of one colour is a blank of that colour whatever its glyph; glyphs
// drawn with the same bitmap are one; a cell of two colours is its glyph
// in either reading (fg on bg, or the inverse bitmap bg on fg). A cell
// whose bitmap is no glyph of its renderer, or of three or more colours,
// is equal only to the same pixels. Rows only one picture has are unequal
// cells; columns only one has are unequal unless they are plain black
// there (a renderer that crops blank columns is not penalised for them).
//
// Usage: art_cells [-v N] [-a W,H] [-b W,H] A.png A_CAL.png B.png B_CAL.png
// W,H: that picture's cell size in pixels (default 8,16; 9,16 for a
// 9-pixel face, 16,32 at scale 2). -v N: describe the first N differences
// on stderr.
// Prints: "ROWS_A ROWS_B CELLS_COMPARED CELLS_EQUAL FIRST_DIFFERENCE", the
// first difference as COLUMN,ROW (1-based) or "-".
#include <algorithm>
#include <bitset>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "bench/rgb_picture.h"

namespace {

using glyph_set = std::bitset<256>;

// One picture cut into cells of its renderer's size.
struct cells {
  const rgb_picture* picture = nullptr;
  int cell_width = 8, cell_height = 16;
  int columns = 0, rows = 0;
  std::unordered_map<std::string, glyph_set> atlas;  // bitmap -> glyphs
};

// A cell as its colours and, for two colours, the bitmap of each.
struct cell {
  uint32_t colours[2] = {0, 0};
  int count = 0;           // distinct colours; 3 means "3 or more"
  std::string bitmaps[2];  // pixels of colours[i], one char each
};

cell read_cell(const rgb_picture& m, int x0, int y0, int w, int h) {
  cell c;
  for (int y = y0; y < y0 + h; ++y)
    for (int x = x0; x < x0 + w; ++x) {
      const uint32_t p = m.pixel(x, y);
      int i = 0;
      while (i < c.count && c.colours[i] != p) ++i;
      if (i == c.count) {
        if (c.count == 2) {
          c.count = 3;
          return c;
        }
        c.colours[c.count++] = p;
      }
    }
  if (c.count == 2) {
    const std::size_t n = static_cast<std::size_t>(w) * h;
    c.bitmaps[0].assign(n, '.');
    c.bitmaps[1].assign(n, '#');
    std::size_t k = 0;
    for (int y = y0; y < y0 + h; ++y)
      for (int x = x0; x < x0 + w; ++x, ++k)
        if (m.pixel(x, y) == c.colours[0]) {
          c.bitmaps[0][k] = '#';
          c.bitmaps[1][k] = '.';
        }
  }
  return c;
}

cell cell_at(const cells& s, int column, int row) {
  return read_cell(*s.picture, column * s.cell_width, row * s.cell_height,
                   s.cell_width, s.cell_height);
}

constexpr uint32_t white = 0xFFFFFF, blue = 0x0000AA;

// Glyph shapes from a calibration picture drawn in the same cell size.
bool learn(cells& s, const rgb_picture& calibration) {
  const std::size_t n = static_cast<std::size_t>(s.cell_width) * s.cell_height;
  int learnt = 0;
  for (int g = 0; g < 256; ++g) {
    const int x = g % 16 * s.cell_width, y = g / 16 * s.cell_height;
    if (x + s.cell_width > calibration.width ||
        y + s.cell_height > calibration.height)
      return false;
    const cell c = read_cell(calibration, x, y, s.cell_width, s.cell_height);
    std::string bitmap;
    if (c.count == 1 && (c.colours[0] == white || c.colours[0] == blue))
      bitmap.assign(n, c.colours[0] == white ? '#' : '.');
    else if (c.count == 2 && (c.colours[0] == white || c.colours[0] == blue) &&
             (c.colours[1] == white || c.colours[1] == blue))
      bitmap = c.bitmaps[c.colours[0] == white ? 0 : 1];
    else
      continue;  // a glyph this renderer was not made to draw
    s.atlas[bitmap].set(static_cast<std::size_t>(g));
    ++learnt;
  }
  return learnt > 0;
}

glyph_set glyphs_of(const cells& s, const std::string& bitmap) {
  const auto it = s.atlas.find(bitmap);
  return it == s.atlas.end() ? glyph_set() : it->second;
}

bool same_pixels(const cells& a, const cells& b, int column, int row) {
  if (a.cell_width != b.cell_width || a.cell_height != b.cell_height)
    return false;
  const int x0 = column * a.cell_width, y0 = row * a.cell_height;
  for (int y = y0; y < y0 + a.cell_height; ++y)
    for (int x = x0; x < x0 + a.cell_width; ++x)
      if (a.picture->pixel(x, y) != b.picture->pixel(x, y)) return false;
  return true;
}

bool equal_cells(const cells& a, const cells& b, int column, int row) {
  const cell ca = cell_at(a, column, row), cb = cell_at(b, column, row);
  if (ca.count == 1 && cb.count == 1) return ca.colours[0] == cb.colours[0];
  if (ca.count == 2 && cb.count == 2) {
    // j: where A's first colour is in B; the colours must be the same two.
    const int j = ca.colours[0] == cb.colours[0] ? 0 : 1;
    if (ca.colours[0] == cb.colours[j] && ca.colours[1] == cb.colours[1 - j]) {
      // Either colour can be the glyph's foreground.
      if ((glyphs_of(a, ca.bitmaps[0]) & glyphs_of(b, cb.bitmaps[j])).any() ||
          (glyphs_of(a, ca.bitmaps[1]) & glyphs_of(b, cb.bitmaps[1 - j])).any())
        return true;
    }
  }
  return same_pixels(a, b, column, row);
}

bool black_blank(const cells& s, int column, int row) {
  const cell c = cell_at(s, column, row);
  return c.count == 1 && c.colours[0] == 0;
}

std::string describe(const cells& s, int column, int row) {
  if (column >= s.columns || row >= s.rows) return "(none)";
  const cell c = cell_at(s, column, row);
  char buf[96];
  if (c.count == 1) {
    std::snprintf(buf, sizeof buf, "blank %06X", c.colours[0]);
    return buf;
  }
  if (c.count == 3) return "3+ colours";
  std::string out;
  for (int i = 0; i < 2; ++i) {
    const glyph_set g = glyphs_of(s, c.bitmaps[i]);
    int first = -1;
    for (int k = 0; k < 256 && first < 0; ++k)
      if (g.test(static_cast<std::size_t>(k))) first = k;
    if (first < 0) continue;
    std::snprintf(buf, sizeof buf, "%sglyph %02X (of %zu) %06X on %06X",
                  out.empty() ? "" : " = ", first, g.count(), c.colours[i],
                  c.colours[1 - i]);
    out += buf;
  }
  if (out.empty()) {
    std::snprintf(buf, sizeof buf, "unknown bitmap %06X/%06X", c.colours[0],
                  c.colours[1]);
    out = buf;
  }
  return out;
}

bool parse_size(const char* s, cells& out) {
  int w = 0, h = 0;
  if (std::sscanf(s, "%d,%d", &w, &h) != 2 || w < 1 || h < 1 || w > 256 ||
      h > 256)
    return false;
  out.cell_width = w;
  out.cell_height = h;
  return true;
}

int usage() {
  std::fprintf(stderr,
               "usage: art_cells [-v N] [-a W,H] [-b W,H] A.png A_CAL.png "
               "B.png B_CAL.png\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  cells a, b;
  int verbose = 0;
  int i = 1;
  for (; i + 1 < argc && argv[i][0] == '-'; i += 2) {
    if (!std::strcmp(argv[i], "-v"))
      verbose = std::atoi(argv[i + 1]);
    else if (!std::strcmp(argv[i], "-a")   ? !parse_size(argv[i + 1], a)
             : !std::strcmp(argv[i], "-b") ? !parse_size(argv[i + 1], b)
                                           : true)
      return usage();
  }
  if (argc - i != 4) return usage();
  rgb_picture pa, ca, pb, cb;
  if (!load_rgb_picture(argv[i], pa) || !load_rgb_picture(argv[i + 1], ca) ||
      !load_rgb_picture(argv[i + 2], pb) ||
      !load_rgb_picture(argv[i + 3], cb)) {
    std::fprintf(stderr, "art_cells: cannot read the pictures\n");
    return 1;
  }
  a.picture = &pa;
  b.picture = &pb;
  if (!learn(a, ca) || !learn(b, cb)) {
    std::fprintf(stderr,
                 "art_cells: a calibration picture holds no 16x16 grid of "
                 "glyphs in this cell size\n");
    return 1;
  }
  for (cells* s : {&a, &b}) {
    s->columns = s->picture->width / s->cell_width;
    s->rows = s->picture->height / s->cell_height;
  }
  long compared = 0, equal = 0;
  int first_x = 0, first_y = 0, shown = 0;
  const int rows = std::max(a.rows, b.rows);
  for (int y = 0; y < rows; ++y) {
    const int columns =
        std::max(y < a.rows ? a.columns : 0, y < b.rows ? b.columns : 0);
    for (int x = 0; x < columns; ++x) {
      const bool in_a = y < a.rows && x < a.columns,
                 in_b = y < b.rows && x < b.columns;
      bool same;
      if (in_a && in_b)
        same = equal_cells(a, b, x, y);
      else if (y < a.rows && y < b.rows)  // a column only one has
        same = black_blank(in_a ? a : b, x, y);
      else
        same = false;  // a row only one has
      ++compared;
      if (same) {
        ++equal;
        continue;
      }
      if (!first_y) {
        first_x = x + 1;
        first_y = y + 1;
      }
      if (shown < verbose) {
        ++shown;
        std::fprintf(stderr, "%d,%d: A %s | B %s\n", x + 1, y + 1,
                     describe(a, x, y).c_str(), describe(b, x, y).c_str());
      }
    }
  }
  std::printf("%d %d %ld %ld ", a.rows, b.rows, compared, equal);
  if (first_y)
    std::printf("%d,%d\n", first_x, first_y);
  else
    std::printf("-\n");
  return 0;
}
