// qorart text: the output read back into cells is the picture; nothing but
// glyphs, colour changes and line ends reaches the terminal.
#include <gtest/gtest.h>

#include <cstdlib>

#include "art/readings/art_file.h"
#include "art/writers/text_writer.h"
#include "art_support.h"
#include "console/cp437.h"
#include "console/files.h"
#include "console/utf8.h"
#include "support/temp_dir.h"

using namespace art_support;

namespace {

#define E "\x1b"

std::string text_of(const std::string& bytes,
                    std::optional<colour_depth> colours,
                    const drawing_options& o = {}) {
  write_file("ART.ANS", bytes);
  static pc_file f;
  std::string reason;
  EXPECT_TRUE(open_art_file(f, "ART.ANS", reason)) << reason;
  const std::string text = written_by([&](std::FILE* out) {
    text_writer writer(out, colours);
    EXPECT_EQ(read_gallery(f, o, writer), 0);
  });
  try_close(f);
  return text;
}

// The text read back as a terminal would show it: one row a line, SGR
// sequences for colours (truecolor or 16) and blink. Anything else a
// terminal would act on fails the test.
cells parse_text(const std::string& text, bool ice) {
  cells out;
  std::size_t i = 0;
  while (i < text.size()) {
    int fg = -1, bg = -1;
    bool blink = false;
    int columns = 0;
    while (i < text.size() && text[i] != '\n') {
      if (text[i] == '\x1b') {
        EXPECT_EQ(text[i + 1], '[') << "at byte " << i;
        const auto end = text.find('m', i);
        std::vector<int> p;
        std::string digits;
        for (std::size_t k = i + 2; k <= end; ++k) {
          if (k == end || text[k] == ';') {
            p.push_back(digits.empty() ? 0 : std::atoi(digits.c_str()));
            digits.clear();
          } else {
            EXPECT_TRUE(text[k] >= '0' && text[k] <= '9')
                << "byte " << k << " in a sequence";
            digits += text[k];
          }
        }
        for (std::size_t k = 0; k < p.size(); ++k) {
          const int v = p[k];
          int* target = v == 38 || (v >= 30 && v <= 37) || (v >= 90 && v <= 97)
                            ? &fg
                            : &bg;
          if (v == 0) {
            fg = bg = -1;
            blink = false;
          } else if (v == 5 || v == 25) {
            blink = v == 5;
          } else if ((v == 38 || v == 48) && p[k + 1] == 2) {
            *target = colour_number({p[k + 2], p[k + 3], p[k + 4]});
            k += 4;
          } else if ((v >= 30 && v <= 37) || (v >= 40 && v <= 47)) {
            *target = ansi_colour_number[v % 10];
          } else if ((v >= 90 && v <= 97) || (v >= 100 && v <= 107)) {
            *target = ansi_colour_number[8 + v % 10];
          } else {
            ADD_FAILURE() << "SGR parameter " << v;
          }
        }
        i = end + 1;
        continue;
      }
      const utf8_char c = utf8_decode(std::string_view(text).substr(i));
      EXPECT_NE(c.size, 0u) << "byte " << i << " starts no glyph";
      const char32_t cp = c.code;
      EXPECT_FALSE(cp < 0x20 || (cp >= 0x7F && cp < 0xA0))
          << "control character " << static_cast<unsigned>(cp) << " at byte "
          << i;
      const int glyph = unicode_to_cp437(cp);
      EXPECT_GE(glyph, 0);
      out.push_back(static_cast<uint8_t>(glyph));
      EXPECT_TRUE(fg >= 0 && bg >= 0) << "a glyph in no colour at byte " << i;
      out.push_back(static_cast<uint8_t>(
          (fg & 15) | (ice ? bg << 4 : (bg & 7) << 4 | (blink ? 0x80 : 0))));
      ++columns;
      i += c.size ? c.size : 1;
    }
    EXPECT_EQ(columns, 80) << "a line of " << columns << " glyphs";
    EXPECT_EQ(text.compare(i - 4, 4, "\x1b[0m"), 0) << "no reset at line end";
    ++i;
  }
  return out;
}

// The picture as text shows it: byte 0 is a blank.
cells as_text_shows(cells c) {
  for (std::size_t i = 0; i < c.size(); i += 2)
    if (c[i] == 0) c[i] = ' ';
  return c;
}

// Every byte there is, the sequences the interpreter takes, and some it
// does not that a terminal would act on: title, mode, device reports,
// 8-bit CSI, terminal reset.
std::string hostile_art() {
  std::string s;
  for (int i = 0; i < 256; ++i)
    if (i != 26) s += static_cast<char>(i);
  s += E "[1;5;33;44mbold blink" E "[7mrev" E "[0m\r\n";
  s += E "]0;pwned\x07" E "[?1049h" E "[6n" E
         "[20t\x9b"
         "2J" E "c" E "P+q\x1b\\" E "[38;2;1;2;3mx" E "[5;41m" E "[1mz\r\n";
  return s;
}

class TextPicture : public testing::Test {
 protected:
  temp_dir dir;
};

TEST_F(TextPicture, ReadsBackAsThePictureInTruecolorAnd16Colours) {
  for (const bool ice : {false, true}) {
    const drawing_options o = {.ice = ice};
    const cells want = as_text_shows(cells_of(draw(hostile_art(), o)));
    for (colour_depth depth :
         {colour_depth::truecolor, colour_depth::basic16}) {
      SCOPED_TRACE(std::string(ice ? "ice " : "") +
                   (depth == colour_depth::truecolor ? "truecolor" : "16"));
      EXPECT_TRUE(
          same_cells(parse_text(text_of(hostile_art(), depth, o), ice), want));
    }
  }
}

TEST_F(TextPicture, ScrolledRowsAndFinalScreenLineByLine) {
  std::string art;
  for (int i = 1; i <= 60; ++i)
    art += E "[" + std::to_string(31 + i % 7) + "mrow " + std::to_string(i) +
           "\r\n";
  const cells want = cells_of(draw(art));
  EXPECT_EQ(want.size() / 160, 60u);
  EXPECT_TRUE(same_cells(
      parse_text(text_of(art, colour_depth::truecolor), false), want));
  // The final screen alone.
  EXPECT_TRUE(same_cells(
      parse_text(text_of(art, colour_depth::truecolor, {.final_only = true}),
                 false),
      cells_of(draw(art, {.final_only = true}))));
}

// -c none: the glyphs alone, one line a row.
TEST_F(TextPicture, WithoutColoursOnlyGlyphs) {
  const std::string text = text_of(hostile_art(), std::nullopt);
  EXPECT_EQ(text.find('\x1b'), std::string::npos);
  const cells want = as_text_shows(cells_of(draw(hostile_art())));
  std::string glyphs;
  for (std::size_t i = 0; i < want.size(); i += 2) {
    char utf8[3];
    glyphs.append(utf8, cp437_utf8(want[i], utf8));
    if ((i / 2) % 80 == 79) glyphs += '\n';
  }
  EXPECT_EQ(text, glyphs);
}

// 256 colours: the nearest of the colour cube and the grey ramp, which
// every such terminal shows alike.
TEST_F(TextPicture, TwoHundredFiftySixColoursUseTheCubeAndRamp) {
  const std::string text =
      text_of(E "[30;47mA" E "[1;37;40mB" E "[0;33mC" E "[1;31mD",
              colour_depth::indexed256);
  // Black, light grey, white, brown, bright red, and black again for the
  // rest of the row, as cleared.
  EXPECT_EQ(text.substr(0, text.find('\n')),
            E "[0;38;5;16;48;5;248mA" E "[38;5;231;48;5;16mB" E "[38;5;130mC" E
              "[38;5;203mD" E "[38;5;16m" +
                std::string(76, ' ') + E "[0m");
}

}  // namespace
