// Two pictures of the same art compared cell by cell in colours: for each
// cell of the rows both have, the set of colours its pixels show. Glyph
// shapes are not compared (renderers' fonts differ in a few glyphs).
//
// Usage: png_cells A.png B.png CELL_WIDTH CELL_HEIGHT
// Prints: "ROWS_A ROWS_B CELLS_COMPARED CELLS_AGREEING FIRST_DIFFERENCE",
// the first difference as COLUMN,ROW (1-based) or "-".
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <vector>

#include "bench/rgb_picture.h"

namespace {

std::set<uint32_t> colours(const rgb_picture& m, int cx, int cy, int w, int h) {
  std::set<uint32_t> s;
  for (int y = cy * h; y < (cy + 1) * h; ++y)
    for (int x = cx * w; x < (cx + 1) * w; ++x) s.insert(m.pixel(x, y));
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr,
                 "usage: png_cells A.png B.png CELL_WIDTH CELL_HEIGHT\n");
    return 2;
  }
  rgb_picture a, b;
  if (!load_rgb_picture(argv[1], a) || !load_rgb_picture(argv[2], b)) {
    std::fprintf(stderr, "png_cells: cannot read the pictures\n");
    return 1;
  }
  const int w = std::atoi(argv[3]), h = std::atoi(argv[4]);
  const int columns = std::min(a.width, b.width) / w;
  const int rows = std::min(a.height, b.height) / h;
  long compared = 0, agreeing = 0;
  int first_x = 0, first_y = 0;
  for (int y = 0; y < rows; ++y)
    for (int x = 0; x < columns; ++x) {
      ++compared;
      if (colours(a, x, y, w, h) == colours(b, x, y, w, h)) {
        ++agreeing;
      } else if (!first_y) {
        first_x = x + 1;
        first_y = y + 1;
      }
    }
  std::printf("%d %d %ld %ld ", a.height / h, b.height / h, compared, agreeing);
  if (first_y)
    std::printf("%d,%d\n", first_x, first_y);
  else
    std::printf("-\n");
  return 0;
}
