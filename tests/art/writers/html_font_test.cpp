#include "art/writers/html_font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GASP_H
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <vector>

#include "art/picture/picture_glyphs.h"

namespace {

// A font of count glyphs of height rows, of pixels at random.
picture_font random_font(int count, int height, bool nine_wide, unsigned seed) {
  picture_font f;
  std::mt19937 random(seed);
  f.own.resize(static_cast<std::size_t>(count) * height);
  for (uint8_t& row : f.own) row = static_cast<uint8_t>(random());
  f.count = count;
  f.height = height;
  f.nine_wide = nine_wide;
  return f;
}

picture_font face_font(glyph_face face) {
  picture_font f;
  f.face = face;
  return f;
}

std::bitset<512> first(int n) {
  std::bitset<512> used;
  for (int g = 0; g < n; ++g) used.set(g);
  return used;
}

struct freetype_font {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  explicit freetype_font(const std::string& bytes) {
    if (FT_Init_FreeType(&library) == 0)
      FT_New_Memory_Face(library,
                         reinterpret_cast<const FT_Byte*>(bytes.data()),
                         static_cast<FT_Long>(bytes.size()), 0, &face);
  }
  ~freetype_font() {
    if (face) FT_Done_Face(face);
    if (library) FT_Done_FreeType(library);
  }
};

// Every glyph used, rendered by FreeType at the cell's height without
// hinting or smoothing, is the picture's glyph pixel for pixel, a cell
// wide.
testing::AssertionResult draws_exactly(const picture_font& font,
                                       const std::bitset<512>& used) {
  const web_font built = build_web_font(font, used);
  const std::string& bytes = built.truetype;
  freetype_font ft(bytes);
  if (!ft.face) return testing::AssertionFailure() << "FreeType refuses it";
  const face_size cell = cell_size(font);
  if (FT_Set_Pixel_Sizes(ft.face, 0, static_cast<FT_UInt>(cell.height)))
    return testing::AssertionFailure() << "no size " << cell.height;
  std::set<std::vector<uint16_t>> patterns;
  for (int g = 0; g < 512; ++g) {
    if (!used[g]) continue;
    const FT_UInt index = FT_Get_Char_Index(ft.face, built.code_point[g]);
    if (!index)
      return testing::AssertionFailure() << "no glyph for glyph " << g;
    if (FT_Load_Glyph(ft.face, index,
                      FT_LOAD_RENDER | FT_LOAD_MONOCHROME | FT_LOAD_NO_HINTING))
      return testing::AssertionFailure() << "glyph " << g << " not drawn";
    const FT_GlyphSlot slot = ft.face->glyph;
    if (slot->advance.x != cell.width * 64)
      return testing::AssertionFailure() << "glyph " << g << " advances "
                                         << slot->advance.x << "/64 pixels";
    std::vector<uint16_t> got(cell.height), want(cell.height);
    const FT_Bitmap& b = slot->bitmap;
    for (unsigned r = 0; r < b.rows; ++r)
      for (unsigned c = 0; c < b.width; ++c) {
        if (!(b.buffer[r * b.pitch + c / 8] & (0x80 >> (c % 8)))) continue;
        const int x = slot->bitmap_left + static_cast<int>(c);
        const int y = cell.height - slot->bitmap_top + static_cast<int>(r);
        if (x < 0 || x >= cell.width || y < 0 || y >= cell.height)
          return testing::AssertionFailure()
                 << "glyph " << g << " has a pixel off its cell at " << x << ","
                 << y;
        got[y] |= static_cast<uint16_t>(1 << (cell.width - 1 - x));
      }
    for (int y = 0; y < cell.height; ++y) want[y] = glyph_row(font, g, y);
    if (got != want) {
      auto failure = testing::AssertionFailure();
      failure << "glyph " << g << " differs (got | wanted):\n";
      for (int y = 0; y < cell.height; ++y) {
        for (int x = cell.width - 1; x >= 0; --x)
          failure << ((got[y] >> x) & 1 ? '#' : '.');
        failure << " | ";
        for (int x = cell.width - 1; x >= 0; --x)
          failure << ((want[y] >> x) & 1 ? '#' : '.');
        failure << "\n";
      }
      return failure;
    }
    patterns.insert(want);
  }
  // Browsers hint outlines unless told not to, which moves edges off the
  // pixels.
  if (FT_Get_Gasp(ft.face, static_cast<FT_UInt>(cell.height)) !=
      FT_GASP_DO_GRAY)
    return testing::AssertionFailure() << "the font may be grid-fitted";
  // One glyph a pattern, and .notdef.
  if (ft.face->num_glyphs != static_cast<FT_Long>(patterns.size()) + 1)
    return testing::AssertionFailure() << ft.face->num_glyphs << " glyphs for "
                                       << patterns.size() << " patterns";
  return testing::AssertionSuccess();
}

TEST(WebFont, DrawsEveryFaceExactly) {
  for (glyph_face face : {glyph_face::vga9, glyph_face::vga8, glyph_face::cga,
                          glyph_face::vga9x8}) {
    SCOPED_TRACE(static_cast<int>(face));
    EXPECT_TRUE(draws_exactly(face_font(face), first(256)));
  }
}

TEST(WebFont, DrawsOwnFontsOfEveryHeightAndWidthExactly) {
  struct test_case {
    int count, height;
    bool nine_wide;
  };
  const test_case cases[] = {
      {256, 16, false}, {256, 16, true}, {512, 14, false}, {512, 8, true},
      {256, 1, false},  {256, 32, true}, {256, 19, false}};
  unsigned seed = 1;
  for (const test_case& t : cases) {
    SCOPED_TRACE(testing::Message() << t.count << " glyphs of " << t.height
                                    << (t.nine_wide ? ", nine wide" : ""));
    EXPECT_TRUE(draws_exactly(
        random_font(t.count, t.height, t.nine_wide, seed++), first(t.count)));
  }
}

TEST(WebFont, HoldsOnlyTheGlyphsUsed) {
  std::bitset<512> used;
  for (int g : {int{'A'}, int{'B'}, 0xDB, 0xC4}) used.set(g);
  const web_font built = build_web_font(face_font(glyph_face::vga9), used);
  EXPECT_TRUE(draws_exactly(face_font(glyph_face::vga9), used));
  freetype_font ft(built.truetype);
  ASSERT_TRUE(ft.face);
  EXPECT_EQ(ft.face->num_glyphs, 5);
  EXPECT_EQ(FT_Get_Char_Index(ft.face, 'C'), 0u);
  EXPECT_EQ(built.code_point['C'], 0u);
  EXPECT_EQ(built.code_point[0xDB], U'\u2588');
  // A whole face is still small.
  EXPECT_LT(
      build_web_font(face_font(glyph_face::vga9), first(256)).truetype.size(),
      48u * 1024);
}

TEST(WebFont, CharactersAreCodePage437sOrPrivateOnes) {
  struct test_case {
    const char* what;
    std::vector<int> used;
    std::vector<std::pair<int, char32_t>> want;
  };
  const test_case cases[] = {
      {"code page 437",
       {1, 'a', 0x7F, 0xB0, 0xFF},
       {{1, U'\u263A'},
        {'a', U'a'},
        {0x7F, U'\u2302'},
        {0xB0, U'\u2591'},
        {0xFF, U'\u00A0'}}},
      {"glyph 0 alone shows as the space", {0}, {{0, U' '}}},
      {"beside the space it is private", {0, ' '}, {{0, 0xE000}, {' ', U' '}}},
      {"the second half is private",
       {0x100, 0x141, 0x1FF},
       {{0x100, 0xE100}, {0x141, 0xE141}, {0x1FF, 0xE1FF}}},
  };
  for (const test_case& t : cases) {
    SCOPED_TRACE(t.what);
    std::bitset<512> used;
    for (int g : t.used) used.set(g);
    const web_font built = build_web_font(random_font(512, 8, false, 9), used);
    for (const auto& [glyph, code] : t.want)
      EXPECT_EQ(built.code_point[glyph], code) << glyph;
    for (int g = 0; g < 512; ++g) {
      if (!used[g]) {
        EXPECT_EQ(built.code_point[g], 0u) << g;
      }
    }
    EXPECT_TRUE(draws_exactly(random_font(512, 8, false, 9), used));
  }
}

TEST(WebFont, NamesWhereItsGlyphsComeFrom) {
  EXPECT_NE(build_web_font(face_font(glyph_face::vga8), first(1))
                .licence.find("Px IBM VGA8"),
            std::string::npos);
  EXPECT_NE(build_web_font(face_font(glyph_face::vga9), first(1))
                .licence.find("CC BY-SA 4.0"),
            std::string::npos);
  EXPECT_NE(build_web_font(random_font(256, 16, false, 3), first(1))
                .licence.find("own font"),
            std::string::npos);
}

}  // namespace
