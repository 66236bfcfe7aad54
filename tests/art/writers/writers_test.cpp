// The writers on pictures of the tests' own making: any width, 24-bit
// colours, the PNG's kinds, scale and aspect, the file's own font.
#include <gtest/gtest.h>

#include <regex>

#include "art/art_support.h"
#include "art/writers/html_writer.h"
#include "art/writers/png_writer.h"
#include "art/writers/text_writer.h"

using namespace art_support;

namespace {

// width x rows cells of glyph g in palette indices fg on bg.
picture filled(int width, int rows, uint16_t g, uint16_t fg, uint16_t bg) {
  picture p;
  p.width = width;
  p.palette = {{0, 0, 0},     {0, 0, 170},    {0, 170, 0},    {0, 170, 170},
               {170, 0, 0},   {170, 0, 170},  {170, 85, 0},   {170, 170, 170},
               {85, 85, 85},  {85, 85, 255},  {85, 255, 85},  {85, 255, 255},
               {255, 85, 85}, {255, 85, 255}, {255, 255, 85}, {255, 255, 255}};
  p.cells.assign(static_cast<std::size_t>(width) * rows, {g, fg, bg});
  return p;
}

std::string png_bytes(const picture& p, const png_options& o = {}) {
  return written_by([&](std::FILE* out) {
    EXPECT_TRUE(write_png(out, whole_picture(p), o));
  });
}

rgb as_rgb(rgb8 c) { return {c.red, c.green, c.blue}; }

TEST(PngWriter, AnyWidthInTheTextColoursIsFourBits) {
  picture p = filled(160, 2, 0xDB, 14, 1);
  p.cells[159] = {' ', 14, 4};
  const decoded_png image = decode_png(png_bytes(p));
  EXPECT_EQ(image.width, 160 * 9);
  EXPECT_EQ(image.height, 32);
  EXPECT_EQ(image.bit_depth, 4);
  EXPECT_EQ(image.palette_entries, 16);
  EXPECT_EQ(image.at(0, 0), (rgb{255, 255, 85}));
  EXPECT_EQ(image.at(159 * 9 + 4, 5), (rgb{170, 0, 0}));
}

// Colours past the text colours: an indexed PNG of the colours shown while
// there are at most 256, RGB beyond.
TEST(PngWriter, IndexedToTwoHundredFiftySixColoursThenRgb) {
  for (const int colours : {40, 256, 257}) {
    SCOPED_TRACE(colours);
    picture p = filled(colours, 1, ' ', 7, 0);
    for (int i = 0; i < colours; ++i) {
      p.palette.push_back(
          {static_cast<uint8_t>(i), 9, static_cast<uint8_t>(i / 2)});
      p.cells[i].bg = static_cast<uint16_t>(16 + i);
    }
    // Colours the picture has but shows nowhere do not count: a
    // foreground under a blank glyph, an entry no cell takes.
    p.cells[0].fg = static_cast<uint16_t>(p.palette.size());
    p.palette.push_back({1, 1, 1});
    p.palette.push_back({2, 2, 2});
    p.font.face = glyph_face::vga8;
    const decoded_png image = decode_png(png_bytes(p));
    EXPECT_EQ(image.colour_type, colours <= 256 ? 3 : 2);
    EXPECT_EQ(image.bit_depth, 8);
    if (colours <= 256) {
      EXPECT_EQ(image.palette_entries, colours);
    }
    for (int i = 0; i < colours; ++i)
      EXPECT_EQ(image.at(8 * i + 3, 7), as_rgb(p.palette[16 + i])) << i;
  }
}

// Each pixel a square of the scale; the DOS aspect repeats rows of pixels
// to stretch 400 lines to 540 (9-pixel cells) or 480 (8).
TEST(PngWriter, ScaleAndTheDosAspect) {
  picture p = filled(80, 25, 'X', 15, 1);
  EXPECT_EQ(decode_png(png_bytes(p, {.scale = 3})).width, 720 * 3);
  EXPECT_EQ(decode_png(png_bytes(p, {.scale = 3})).height, 400 * 3);
  p.dos_aspect = true;
  EXPECT_EQ(decode_png(png_bytes(p)).height, 540);
  p.font.face = glyph_face::vga8;
  const decoded_png eight = decode_png(png_bytes(p, {.scale = 2}));
  EXPECT_EQ(eight.width, 1280);
  EXPECT_EQ(eight.height, 960);
  // Scaled, each pixel of the glyph is a square of the scale.
  p.dos_aspect = false;
  const decoded_png one = decode_png(png_bytes(p));
  const decoded_png four = decode_png(png_bytes(p, {.scale = 4}));
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 8; ++x)
      for (int k = 0; k < 16; ++k)
        ASSERT_EQ(four.at(4 * x + k % 4, 4 * y + k / 4), one.at(x, y));
  // Stretched, row y of pixels is row y * 400 / 480 of the picture's.
  p.dos_aspect = true;
  const decoded_png tall = decode_png(png_bytes(p));
  ASSERT_EQ(tall.height, 480);
  for (int y = 0; y < tall.height; ++y)
    for (int x = 0; x < 16; ++x)
      ASSERT_EQ(tall.at(x, y), one.at(x, y * 400 / 480)) << x << "," << y;
}

// A picture whose pixels take several pieces to deflate reads as the
// same pixels as each of its rows drawn alone, in an indexed PNG and in RGB.
TEST(PngWriter, ATallPictureReadsWholeRowByRow) {
  picture p = filled(80, 150, 0, 0, 0);
  for (int r = 0; r < 150; ++r)
    for (int x = 0; x < 80; ++x)
      p.cells[static_cast<std::size_t>(r) * 80 + x] = {
          static_cast<uint16_t>((x * 31 + r * 17) % 256),
          static_cast<uint16_t>((x + r) % 16),
          static_cast<uint16_t>((x * 3 + r * 5) % 16)};
  for (const bool rgb_colours : {false, true}) {
    SCOPED_TRACE(rgb_colours ? "rgb" : "indexed");
    if (rgb_colours) {
      // More than 256 colours shown: three bytes a pixel.
      for (int i = 0; i < 300; ++i)
        p.palette.push_back({static_cast<uint8_t>(i), 7, 9});
      for (std::size_t i = 0; i < 300; ++i)
        p.cells[i * 40 % p.cells.size()].bg = static_cast<uint16_t>(16 + i);
    }
    const decoded_png whole = decode_png(png_bytes(p));
    ASSERT_EQ(whole.height, 150 * 16);
    EXPECT_EQ(whole.colour_type, rgb_colours ? 2 : 3);
    for (int r = 0; r < 150; ++r) {
      picture row = p;
      row.cells.assign(p.cells.begin() + r * 80, p.cells.begin() + r * 80 + 80);
      const decoded_png alone = decode_png(png_bytes(row));
      for (int y = 0; y < 16; ++y)
        for (int x = 0; x < whole.width; ++x)
          ASSERT_EQ(whole.at(x, r * 16 + y), alone.at(x, y))
              << x << "," << r * 16 + y;
    }
  }
}

// The file's own font, any height, 512 glyphs, 8 or 9 pixels wide.
TEST(PngWriter, TheFilesOwnFont) {
  picture p = filled(2, 1, 0, 15, 0);
  p.cells[1].code = 256 + 0xC4;
  p.font.count = 512;
  p.font.height = 3;
  p.font.nine_wide = false;
  p.font.own.assign(512 * 3, 0);
  p.font.own[1] = 0x80;                     // glyph 0: one pixel, row 1
  p.font.own[(256 + 0xC4) * 3 + 2] = 0x01;  // glyph 452: the last, row 2
  const decoded_png eight = decode_png(png_bytes(p));
  EXPECT_EQ(eight.width, 16);
  EXPECT_EQ(eight.height, 3);
  const rgb on = {255, 255, 255}, off = {0, 0, 0};
  EXPECT_EQ(eight.at(0, 1), on);
  EXPECT_EQ(eight.at(1, 1), off);
  EXPECT_EQ(eight.at(15, 2), on);
  p.font.nine_wide = true;
  const decoded_png nine = decode_png(png_bytes(p));
  EXPECT_EQ(nine.width, 18);
  EXPECT_EQ(nine.at(8, 1), off);  // glyph 0's ninth column
  EXPECT_EQ(nine.at(16, 2), on);  // a line-drawing glyph's joins
  EXPECT_EQ(nine.at(17, 2), on);
}

std::string text_of(const picture& p, std::optional<colour_depth> depth) {
  return written_by([&](std::FILE* out) {
    text_writer w(out, depth);
    put_rows(whole_picture(p), w);
  });
}

// 24-bit colours: exact in truecolor, the nearest in 256 and 16.
TEST(TextWriter, TwentyFourBitColoursForEachDepth) {
  picture p = filled(3, 1, 'x', 7, 0);
  p.palette.push_back({250, 10, 10});
  p.palette.push_back({1, 2, 3});
  p.cells[0] = {'a', 16, 17};
  p.cells[1].code = 'b' | picture_cell::blink_bit;
  EXPECT_EQ(text_of(p, colour_depth::truecolor),
            "\x1b[0;38;2;250;10;10;48;2;1;2;3ma\x1b[38;2;170;170;170;48;2;0;0;"
            "0;5mb\x1b[25mx\x1b[0m\n");
  EXPECT_TRUE(text_of(p, colour_depth::indexed256)
                  .starts_with("\x1b[0;38;5;196;48;5;16ma"));
  EXPECT_TRUE(text_of(p, colour_depth::basic16).starts_with("\x1b[0;31;40ma"));
  EXPECT_EQ(text_of(filled(200, 2, 'y', 7, 0), std::nullopt),
            std::string(200, 'y') + "\n" + std::string(200, 'y') + "\n");
}

// Any width, and the colours past the text colours as classes of their
// own.
TEST(HtmlWriter, AnyWidthAndEveryColourItUses) {
  picture p = filled(132, 1, 'x', 7, 0);
  p.palette.push_back({1, 2, 3});
  p.cells[5].fg = 16;
  const std::string page = written_by([&](std::FILE* out) {
    EXPECT_TRUE(write_html(out, whole_picture(p), "wide"));
  });
  EXPECT_NE(page.find(".f16{color:#010203}"), std::string::npos);
  const auto start = page.find("<pre>") + 5;
  const std::string grid = page.substr(start, page.find("</pre>") - start);
  const std::string text = std::regex_replace(grid, std::regex("<[^>]*>"), "");
  EXPECT_EQ(text, std::string(132, 'x') + "\n");
  EXPECT_NE(grid.find("<span class=\"f16 b0\">x</span>"), std::string::npos);
}

}  // namespace
