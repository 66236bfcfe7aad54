// Two pictures of the same art compared cell by cell in colours: for each
// cell of the rows both have, the set of colours its pixels show. Glyph
// shapes are not compared (renderers' fonts differ in a few glyphs).
//
// Usage: png_cells A.png B.png CELL_WIDTH CELL_HEIGHT
// Prints: "ROWS_A ROWS_B CELLS_COMPARED CELLS_AGREEING FIRST_DIFFERENCE",
// the first difference as COLUMN,ROW (1-based) or "-".
#include <png.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <vector>

namespace {

struct image {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;
};

bool load(const char* path, image& out) {
  png_image p = {};
  p.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&p, path)) return false;
  p.format = PNG_FORMAT_RGB;
  out.width = static_cast<int>(p.width);
  out.height = static_cast<int>(p.height);
  out.rgb.resize(PNG_IMAGE_SIZE(p));
  const bool ok =
      png_image_finish_read(&p, nullptr, out.rgb.data(), 0, nullptr);
  png_image_free(&p);
  return ok;
}

std::set<uint32_t> colours(const image& m, int cx, int cy, int w, int h) {
  std::set<uint32_t> s;
  for (int y = cy * h; y < (cy + 1) * h; ++y)
    for (int x = cx * w; x < (cx + 1) * w; ++x) {
      const uint8_t* p =
          &m.rgb[(static_cast<std::size_t>(y) * m.width + x) * 3];
      s.insert(static_cast<uint32_t>(p[0] << 16 | p[1] << 8 | p[2]));
    }
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr,
                 "usage: png_cells A.png B.png CELL_WIDTH CELL_HEIGHT\n");
    return 2;
  }
  image a, b;
  if (!load(argv[1], a) || !load(argv[2], b)) {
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
