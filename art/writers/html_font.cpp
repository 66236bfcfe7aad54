#include "art/writers/html_font.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <map>
#include <set>
#include <string_view>
#include <utility>
#include <vector>

#include "art/picture/picture_glyphs.h"
#include "console/cp437.h"

namespace {

// Big-endian numbers into a table, as every TrueType table holds them.
struct table {
  std::string bytes;

  void u8(unsigned v) { bytes += static_cast<char>(v & 0xFF); }
  void u16(unsigned v) {
    u8(v >> 8);
    u8(v);
  }
  void s16(int v) { u16(static_cast<unsigned>(v) & 0xFFFF); }
  void u32(uint32_t v) {
    u16(v >> 16);
    u16(v & 0xFFFF);
  }
  void text(std::string_view s) { bytes += s; }
  void pad4() {
    while (bytes.size() % 4) u8(0);
  }
};

uint32_t checksum(std::string_view bytes) {
  uint32_t sum = 0;
  for (std::size_t i = 0; i < bytes.size(); i += 4) {
    uint32_t word = 0;
    for (std::size_t k = 0; k < 4; ++k)
      word = word << 8 |
             (i + k < bytes.size() ? static_cast<uint8_t>(bytes[i + k]) : 0);
    sum += word;
  }
  return sum;
}

// The largest power of two no more than n, and its exponent: the search
// fields of the table directory and of cmap.
std::pair<unsigned, unsigned> power_below(unsigned n) {
  unsigned power = 1, exponent = 0;
  while (power * 2 <= n) {
    power *= 2;
    ++exponent;
  }
  return {power, exponent};
}

// A glyph's pixels, row after row from the top.
using pixel_rows = std::vector<uint16_t>;

// Squares of pixels merged into rectangles: each run of a row, carried down
// while the rows below have the same run. Ends are exclusive.
struct rectangle {
  int x0, x1, y0, y1;
};

std::vector<rectangle> rectangles_of(const pixel_rows& rows, int width) {
  std::vector<rectangle> done, open;
  for (std::size_t y = 0; y <= rows.size(); ++y) {
    std::vector<rectangle> next;
    const uint16_t bits = y < rows.size() ? rows[y] : 0;
    for (int x = 0; x < width;) {
      if (!((bits >> (width - 1 - x)) & 1)) {
        ++x;
        continue;
      }
      const int x0 = x;
      while (x < width && (bits >> (width - 1 - x)) & 1) ++x;
      const auto above = std::find_if(open.begin(), open.end(), [&](auto& r) {
        return r.x0 == x0 && r.x1 == x;
      });
      if (above != open.end()) {
        ++above->y1;
        next.push_back(*above);
        open.erase(above);
      } else {
        next.push_back({x0, x, static_cast<int>(y), static_cast<int>(y) + 1});
      }
    }
    done.insert(done.end(), open.begin(), open.end());
    open = std::move(next);
  }
  return done;
}

struct glyph_outline {
  std::string data;  // the glyf entry, empty for a blank glyph
  int x_min = 0, y_min = 0, x_max = 0, y_max = 0;
  int points = 0, contours = 0;
};

// A coordinate's change in a simple glyph: nothing when it stays, a byte
// and its sign in the flags when short, else a 16-bit number.
void encode_delta(int delta, uint8_t short_flag, uint8_t same_flag,
                  uint8_t& flags, table& coordinates) {
  if (delta == 0) {
    flags |= same_flag;
  } else if (delta >= -255 && delta <= 255) {
    flags |= short_flag;
    if (delta > 0) flags |= same_flag;
    coordinates.u8(static_cast<unsigned>(delta > 0 ? delta : -delta));
  } else {
    coordinates.s16(delta);
  }
}

// Clockwise rectangles in font units: a pixel is unit units square and the
// baseline is the cell's bottom.
glyph_outline outline_of(const pixel_rows& rows, int width, int unit) {
  glyph_outline g;
  const std::vector<rectangle> rects = rectangles_of(rows, width);
  if (rects.empty()) return g;
  const int height = static_cast<int>(rows.size());
  struct point {
    int x, y;
  };
  std::vector<point> points;
  for (const rectangle& r : rects) {
    const int left = r.x0 * unit, right = r.x1 * unit;
    const int top = (height - r.y0) * unit, bottom = (height - r.y1) * unit;
    points.insert(points.end(),
                  {{left, bottom}, {left, top}, {right, top}, {right, bottom}});
  }
  g.x_min = g.y_min = 1 << 30;
  g.x_max = g.y_max = -(1 << 30);
  for (const point& p : points) {
    g.x_min = std::min(g.x_min, p.x);
    g.x_max = std::max(g.x_max, p.x);
    g.y_min = std::min(g.y_min, p.y);
    g.y_max = std::max(g.y_max, p.y);
  }
  g.points = static_cast<int>(points.size());
  g.contours = static_cast<int>(rects.size());

  table t, flags, xs, ys;
  t.s16(g.contours);
  t.s16(g.x_min);
  t.s16(g.y_min);
  t.s16(g.x_max);
  t.s16(g.y_max);
  for (int c = 0; c < g.contours; ++c) t.u16(static_cast<unsigned>(4 * c + 3));
  t.u16(0);  // no instructions
  point last{0, 0};
  for (const point& p : points) {
    uint8_t f = 0x01;  // on the curve
    encode_delta(p.x - last.x, 0x02, 0x10, f, xs);
    encode_delta(p.y - last.y, 0x04, 0x20, f, ys);
    flags.u8(f);
    last = p;
  }
  t.text(flags.bytes);
  t.text(xs.bytes);
  t.text(ys.bytes);
  t.pad4();
  g.data = std::move(t.bytes);
  return g;
}

// The page's characters for the glyphs used: each glyph's own where no
// other glyph has it first (the space before glyph 0, which shows it too),
// else one in the Private Use Area.
std::array<char32_t, 512> code_points_of(const std::bitset<512>& used) {
  std::array<char32_t, 512> code{};
  std::set<char32_t> taken;
  const auto give = [&](int glyph) {
    if (!used[glyph]) return;
    const char32_t own =
        glyph < 256 ? cp437_to_unicode(static_cast<uint8_t>(glyph)) : 0;
    code[glyph] = own && !taken.count(own) ? own : 0xE000 + glyph;
    taken.insert(code[glyph]);
  };
  for (int g = 1; g < 512; ++g) give(g);
  give(0);
  return code;
}

std::string licence_of(const picture_font& font) {
  if (has_own_glyphs(font)) return "Glyphs of the art file's own font.";
  const char* face = "Px IBM VGA9";
  if (font.face == glyph_face::vga8) face = "Px IBM VGA8";
  if (font.face == glyph_face::ega8 || font.face == glyph_face::ega9)
    face = "Px IBM EGA8";
  if (font.face == glyph_face::cga || font.face == glyph_face::vga9x8)
    face = "Px IBM CGA";
  return std::string("Glyphs of the fonts-pc face ") + face +
         " (The Ultimate Oldschool PC Font Pack), (c) 2015-2016 VileR, "
         "licensed under CC BY-SA 4.0 International.";
}

// cmap with one format 4 subtable for the Unicode and Windows platforms:
// segments of characters whose glyph numbers run alongside them.
std::string cmap_of(const std::vector<std::pair<char32_t, int>>& map) {
  struct segment {
    unsigned start, end;
    int delta;
  };
  std::vector<segment> segments;
  for (const auto& [c, glyph] : map) {
    const int delta = glyph - static_cast<int>(c);
    if (!segments.empty() && segments.back().end + 1 == c &&
        segments.back().delta == delta)
      ++segments.back().end;
    else
      segments.push_back(
          {static_cast<unsigned>(c), static_cast<unsigned>(c), delta});
  }
  segments.push_back({0xFFFF, 0xFFFF, 1});
  const auto count = static_cast<unsigned>(segments.size());
  const auto [power, exponent] = power_below(count);

  table sub;
  sub.u16(4);
  sub.u16(16 + 8 * count);  // length
  sub.u16(0);               // language
  sub.u16(2 * count);
  sub.u16(2 * power);
  sub.u16(exponent);
  sub.u16(2 * count - 2 * power);
  for (const segment& s : segments) sub.u16(s.end);
  sub.u16(0);
  for (const segment& s : segments) sub.u16(s.start);
  for (const segment& s : segments) sub.s16(s.delta);
  for (std::size_t i = 0; i < segments.size(); ++i) sub.u16(0);

  table t;
  t.u16(0);
  t.u16(2);
  for (unsigned platform : {0u, 3u}) {
    t.u16(platform);
    t.u16(platform == 0 ? 3 : 1);  // Unicode BMP
    t.u32(4 + 2 * 8);
  }
  t.text(sub.bytes);
  return t.bytes;
}

std::string name_of(const std::string& licence) {
  const std::pair<unsigned, std::string> names[] = {
      {0, licence},        {1, "qorart cells"},
      {2, "Regular"},      {3, "qorart cells 1.0"},
      {4, "qorart cells"}, {5, "Version 1.0"},
      {6, "qorart-cells"}, {13, licence},
  };
  table records, strings;
  for (const auto& [id, text] : names) {
    records.u16(3);  // Windows
    records.u16(1);  // Unicode BMP
    records.u16(0x0409);
    records.u16(id);
    records.u16(static_cast<unsigned>(2 * text.size()));
    records.u16(static_cast<unsigned>(strings.bytes.size()));
    for (char c : text) strings.u16(static_cast<uint8_t>(c));
  }
  table t;
  const unsigned count = std::size(names);
  t.u16(0);
  t.u16(count);
  t.u16(6 + 12 * count);
  t.text(records.bytes);
  t.text(strings.bytes);
  return t.bytes;
}

// What the tables say of the glyphs as a whole.
struct font_extent {
  int unit, em, advance, height;
  int x_min = 0, y_min = 0, x_max = 0, y_max = 0;
  int right_bearing = 0, points = 0, contours = 0;
  unsigned glyphs = 0, first = 0, last = 0;
};

font_extent extent_of(const std::vector<glyph_outline>& glyphs,
                      const std::vector<std::pair<char32_t, int>>& map,
                      face_size cell, int unit) {
  font_extent e{unit, unit * cell.height, unit * cell.width, cell.height};
  e.glyphs = static_cast<unsigned>(glyphs.size());
  bool any = false;
  for (const glyph_outline& g : glyphs) {
    if (g.data.empty()) continue;
    e.x_min = any ? std::min(e.x_min, g.x_min) : g.x_min;
    e.y_min = any ? std::min(e.y_min, g.y_min) : g.y_min;
    e.x_max = any ? std::max(e.x_max, g.x_max) : g.x_max;
    e.y_max = any ? std::max(e.y_max, g.y_max) : g.y_max;
    e.right_bearing = any ? std::min(e.right_bearing, e.advance - g.x_max)
                          : e.advance - g.x_max;
    e.points = std::max(e.points, g.points);
    e.contours = std::max(e.contours, g.contours);
    any = true;
  }
  if (!map.empty()) {
    e.first = static_cast<unsigned>(map.front().first);
    e.last = static_cast<unsigned>(map.back().first);
  }
  return e;
}

std::string head_of(const font_extent& e) {
  table t;
  t.u32(0x00010000);
  t.u32(0x00010000);  // font revision 1.0
  t.u32(0);           // the whole font's checksum, set last
  t.u32(0x5F0F3CF5);
  t.u16(0x000B);  // baseline and left side bearing at 0, whole ppem
  t.u16(static_cast<unsigned>(e.em));
  for (int i = 0; i < 4; ++i) t.u32(0);  // created, modified
  t.s16(e.x_min);
  t.s16(e.y_min);
  t.s16(e.x_max);
  t.s16(e.y_max);
  t.u16(0);                                // regular
  t.u16(static_cast<unsigned>(e.height));  // smallest readable size
  t.s16(2);
  t.s16(1);  // 32-bit loca
  t.s16(0);
  return t.bytes;
}

std::string hhea_of(const font_extent& e) {
  table t;
  t.u32(0x00010000);
  t.s16(e.em);  // the cell from the baseline up
  t.s16(0);
  t.s16(0);
  t.u16(static_cast<unsigned>(e.advance));
  t.s16(e.x_min);
  t.s16(e.right_bearing);
  t.s16(e.x_max);
  t.s16(1);  // upright caret
  t.s16(0);
  t.s16(0);
  for (int i = 0; i < 5; ++i) t.s16(0);
  t.u16(e.glyphs);
  return t.bytes;
}

std::string hmtx_of(const std::vector<glyph_outline>& glyphs,
                    const font_extent& e) {
  table t;
  for (const glyph_outline& g : glyphs) {
    t.u16(static_cast<unsigned>(e.advance));
    t.s16(g.x_min);
  }
  return t.bytes;
}

std::string maxp_of(const font_extent& e) {
  table t;
  t.u32(0x00010000);
  t.u16(e.glyphs);
  t.u16(static_cast<unsigned>(e.points));
  t.u16(static_cast<unsigned>(e.contours));
  t.u16(0);
  t.u16(0);
  t.u16(2);  // zones
  for (int i = 0; i < 8; ++i) t.u16(0);
  return t.bytes;
}

std::string os2_of(const font_extent& e) {
  table t;
  t.u16(4);
  t.s16(e.advance);  // average width
  t.u16(400);        // regular weight
  t.u16(5);          // normal width
  t.u16(0);          // installable
  const int script = e.em / 2;
  for (int offset : {0, script / 2}) {  // subscript, then superscript
    t.s16(script);
    t.s16(script);
    t.s16(0);
    t.s16(offset);
  }
  t.s16(e.unit);                                         // strikeout size
  t.s16(e.em / 2);                                       // and position
  t.s16(0);                                              // no family class
  for (int b : {2, 0, 5, 9, 0, 0, 0, 0, 0, 0}) t.u8(b);  // monospaced text
  t.u32(1);  // Basic Latin; the rest is symbols and the Private Use Area
  t.u32(0);
  t.u32(0);
  t.u32(0);
  t.text("QOR ");
  t.u16(0x00C0);  // regular, and the typographic metrics are the line's
  t.u16(e.first);
  t.u16(e.last);
  t.s16(e.em);
  t.s16(0);
  t.s16(0);
  t.u16(static_cast<unsigned>(e.em));
  t.u16(0);
  t.u32(1);         // Latin 1
  t.u32(1u << 31);  // code page 437
  t.s16(e.em / 2);
  t.s16(e.em);
  t.u16(0);
  t.u16(' ');
  t.u16(1);
  return t.bytes;
}

std::string post_of(const font_extent& e) {
  table t;
  t.u32(0x00030000);  // no glyph names
  t.u32(0);
  t.s16(e.unit);  // underline a pixel above the cell's bottom
  t.s16(e.unit);  // and a pixel thick
  t.u32(1);       // fixed pitch
  for (int i = 0; i < 4; ++i) t.u32(0);
  return t.bytes;
}

// Drawn as outlines at every size and never fitted to a grid: hinting
// moves the squares' edges off the pixels.
std::string gasp_of() {
  table t;
  t.u16(1);
  t.u16(1);
  t.u16(0xFFFF);
  t.u16(0x0002);  // smoothed, not grid-fitted
  return t.bytes;
}

// The font file: the table directory, then the tables, with head's
// checksum of the whole file.
std::string sfnt_of(
    const std::vector<std::pair<std::string, std::string>>& tables) {
  const auto count = static_cast<unsigned>(tables.size());
  const auto [power, exponent] = power_below(count);
  table file;
  file.u32(0x00010000);
  file.u16(count);
  file.u16(16 * power);
  file.u16(exponent);
  file.u16(16 * count - 16 * power);
  std::size_t offset = 12 + 16 * count, head_at = 0;
  for (const auto& [tag, bytes] : tables) {
    file.text(tag);
    file.u32(checksum(bytes));
    file.u32(static_cast<uint32_t>(offset));
    file.u32(static_cast<uint32_t>(bytes.size()));
    if (tag == "head") head_at = offset;
    offset += (bytes.size() + 3) / 4 * 4;
  }
  for (const auto& table : tables) {
    file.text(table.second);
    file.pad4();
  }
  const uint32_t adjustment = 0xB1B0AFBA - checksum(file.bytes);
  for (int i = 0; i < 4; ++i)
    file.bytes[head_at + 8 + i] =
        static_cast<char>(adjustment >> (24 - 8 * i) & 0xFF);
  return std::move(file.bytes);
}

}  // namespace

web_font build_web_font(const picture_font& font,
                        const std::bitset<512>& used) {
  web_font result;
  result.code_point = code_points_of(used);
  result.licence = licence_of(font);

  const face_size cell = cell_size(font);
  // Whole units a pixel, near 1024 units to the em.
  const int unit = std::max(1, 1024 / std::max(1, cell.height));

  // Glyph 0 is the blank .notdef; then one glyph a pixel pattern.
  std::vector<glyph_outline> glyphs(1);
  std::map<pixel_rows, int> glyph_of_pattern;
  std::vector<std::pair<char32_t, int>> map;
  for (int g = 0; g < 512; ++g) {
    if (!result.code_point[g]) continue;
    pixel_rows rows(cell.height);
    for (int y = 0; y < cell.height; ++y) rows[y] = glyph_row(font, g, y);
    auto [at, added] =
        glyph_of_pattern.try_emplace(rows, static_cast<int>(glyphs.size()));
    if (added) glyphs.push_back(outline_of(rows, cell.width, unit));
    map.emplace_back(result.code_point[g], at->second);
  }
  std::sort(map.begin(), map.end());

  table glyf, loca;
  for (const glyph_outline& g : glyphs) {
    loca.u32(static_cast<uint32_t>(glyf.bytes.size()));
    glyf.text(g.data);
  }
  loca.u32(static_cast<uint32_t>(glyf.bytes.size()));

  const font_extent e = extent_of(glyphs, map, cell, unit);
  // In the order of their tags.
  result.truetype = sfnt_of({{"OS/2", os2_of(e)},
                             {"cmap", cmap_of(map)},
                             {"gasp", gasp_of()},
                             {"glyf", glyf.bytes},
                             {"head", head_of(e)},
                             {"hhea", hhea_of(e)},
                             {"hmtx", hmtx_of(glyphs, e)},
                             {"loca", loca.bytes},
                             {"maxp", maxp_of(e)},
                             {"name", name_of(result.licence)},
                             {"post", post_of(e)}});
  return result;
}
