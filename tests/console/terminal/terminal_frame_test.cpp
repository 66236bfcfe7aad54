#include "console/terminal/private/terminal_frame.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "console/cell_layer.h"
#include "console/cp437.h"
#include "console/screen.h"
#include "console/utf8.h"

namespace {

// A model as a freshly started program finds it, and a renderer for a
// terminal of the given size.
struct frame_fixture {
  explicit frame_fixture(colour_depth depth = colour_depth::truecolor,
                         int columns = 80, int rows = 25)
      : renderer(std::make_unique<frame_renderer>(depth)),
        out(frame_renderer::max_frame_bytes) {
    reset_console();
    model = console;
    renderer->resize(columns, rows);
  }

  std::string frame() {
    const std::size_t n = renderer->render(model, out.data());
    return std::string(out.data(), n);
  }

  void put(int x, int y, uint8_t ch, uint8_t attr) {
    uint8_t* c = &model.cells[((y - 1) * 80 + (x - 1)) * 2];
    c[0] = ch;
    c[1] = attr;
  }

  console_state model;
  std::unique_ptr<frame_renderer> renderer;
  std::vector<char> out;
};

std::size_t count(const std::string& s, const std::string& what) {
  std::size_t n = 0;
  for (auto at = s.find(what); at != std::string::npos;
       at = s.find(what, at + what.size()))
    ++n;
  return n;
}

std::string glyph(uint8_t c) {
  char b[4];
  return std::string(b, cp437_utf8(c, b));
}

TEST(TerminalFrame, UnchangedModelSendsNothing) {
  frame_fixture f;
  EXPECT_FALSE(f.frame().empty());
  EXPECT_EQ(f.frame(), "");
  f.put(3, 3, 'x', 0x07);
  EXPECT_FALSE(f.frame().empty());
  EXPECT_EQ(f.frame(), "");
}

TEST(TerminalFrame, SendsOnlyTheChangedCellsInSynchronizedUpdate) {
  frame_fixture f;
  f.frame();
  f.put(10, 5, 'Q', 0x07);
  f.put(70, 20, 'R', 0x07);
  const std::string s = f.frame();
  EXPECT_EQ(s.rfind("\x1b[?2026h", 0), 0u);
  EXPECT_EQ(s.substr(s.size() - 8), "\x1b[?2026l");
  EXPECT_NE(s.find("\x1b[5;10HQ"), std::string::npos) << s;
  EXPECT_NE(s.find("\x1b[20;70HR"), std::string::npos) << s;
  // Nothing but the two cells and the cursor going back home.
  EXPECT_EQ(count(s, " "), 0u);
  EXPECT_LT(s.size(), 50u) << s;
}

TEST(TerminalFrame, WritesNearbyUnchangedCellsRatherThanMove) {
  frame_fixture f;
  for (int x = 1; x <= 80; ++x) f.put(x, 2, 'a', 0x07);
  f.frame();
  f.put(10, 2, 'b', 0x07);
  f.put(12, 2, 'c', 0x07);
  const std::string s = f.frame();
  EXPECT_NE(s.find("bac"), std::string::npos) << s;
}

TEST(TerminalFrame, PaletteChangeRedrawsTheCellsThatUseTheRegister) {
  frame_fixture f;
  for (int x = 1; x <= 5; ++x) f.put(x, 1, 'A', 0x1F);  // blue background
  for (int x = 1; x <= 7; ++x) f.put(x, 2, 'B', 0x0E);  // yellow, reg 62
  for (int x = 1; x <= 3; ++x) f.put(x, 3, 'C', 0x06);  // brown, reg 20
  f.frame();
  f.model.palette[1][0] = 63;  // register 1 turns purple
  std::string s = f.frame();
  EXPECT_EQ(count(s, "A"), 5u) << s;
  EXPECT_EQ(count(s, "B"), 0u);
  EXPECT_EQ(count(s, "C"), 0u);
  EXPECT_NE(s.find("48;2;255;0;170"), std::string::npos) << s;

  f.model.palette[6][1] = 63;  // register 6 is not a text colour
  EXPECT_EQ(f.frame(), "");
  f.model.palette[20][2] = 63;  // brown is register 20
  s = f.frame();
  EXPECT_EQ(count(s, "C"), 3u) << s;
  EXPECT_EQ(count(s, "A") + count(s, "B"), 0u);
  f.model.palette[62][0] = 0;
  EXPECT_EQ(count(f.frame(), "B"), 7u);
}

// Checks that s holds nothing but well-formed UTF-8 text without control
// characters, CR, LF and CSI sequences; returns the text without them.
std::string text_of(const std::string& s) {
  std::string text;
  for (std::size_t i = 0; i < s.size();) {
    const auto b = static_cast<unsigned char>(s[i]);
    if (b == 0x1B) {
      EXPECT_EQ(s[i + 1], '[') << "at " << i;
      i += 2;
      while (i < s.size() && ((s[i] >= '0' && s[i] <= '9') || s[i] == ';' ||
                              s[i] == '?' || s[i] == ' '))
        ++i;
      EXPECT_TRUE(i < s.size() &&
                  std::isalpha(static_cast<unsigned char>(s[i])))
          << "at " << i;
      ++i;
      continue;
    }
    if (b == '\r' || b == '\n') {
      ++i;
      continue;
    }
    EXPECT_GE(b, 0x20) << "raw control byte at " << i;
    EXPECT_NE(b, 0x7F) << "raw DEL at " << i;
    const utf8_char c = utf8_decode(std::string_view(s).substr(i));
    EXPECT_NE(c.size, 0u) << "bad UTF-8 at " << i;
    EXPECT_FALSE(c.code >= 0x80 && c.code < 0xA0) << "C1 control at " << i;
    const std::size_t n = c.size ? c.size : 1;
    text.append(s, i, n);
    i += n;
  }
  return text;
}

TEST(TerminalFrame, EveryCharacterCodeIsItsGlyphNeverARawByte) {
  frame_fixture f;
  for (int c = 0; c < 256; ++c)
    f.put(c % 80 + 1, c / 80 + 1, static_cast<uint8_t>(c), 0x07);
  const std::string text = text_of(f.frame());
  std::string expected;
  for (int c = 0; c < 256; ++c) expected += glyph(static_cast<uint8_t>(c));
  EXPECT_NE(text.find(expected.substr(0, 40)), std::string::npos);
  for (int c : {0x01, 0x07, 0x1B, 0x7F, 0x9B, 0xDB, 0xFF})
    EXPECT_NE(text.find(glyph(static_cast<uint8_t>(c))), std::string::npos)
        << c;
  EXPECT_EQ(glyph(0x1B), "\u2190");
  EXPECT_EQ(glyph(0x9B), "\u00a2");
}

struct depth_case {
  const char* colorterm;
  const char* term;
  colour_depth depth;
};

TEST(TerminalFrame, ColourDepthFromTheEnvironment) {
  const depth_case cases[] = {
      {"truecolor", "xterm", colour_depth::truecolor},
      {"24bit", "xterm-256color", colour_depth::truecolor},
      {nullptr, "xterm-256color", colour_depth::indexed256},
      {"", "tmux-256color", colour_depth::indexed256},
      {"yes", "xterm", colour_depth::basic16},
      {nullptr, "linux", colour_depth::basic16},
      {nullptr, nullptr, colour_depth::basic16},
  };
  for (const depth_case& c : cases)
    EXPECT_EQ(colour_depth_for(c.colorterm, c.term), c.depth)
        << (c.colorterm ? c.colorterm : "(none)") << " "
        << (c.term ? c.term : "(none)");
}

struct colour_case {
  colour_depth depth;
  uint8_t attr;
  const char* foreground;
  const char* background;
};

TEST(TerminalFrame, ColoursInEachDepth) {
  // Yellow on blue: registers 62 (63,63,21) and 1 (0,0,42).
  const colour_case cases[] = {
      {colour_depth::truecolor, 0x1E, "38;2;255;255;85", "48;2;0;0;170"},
      {colour_depth::indexed256, 0x1E, "38;5;227", "48;5;19"},
      {colour_depth::basic16, 0x1E, "93", "44"},
      {colour_depth::basic16, 0x61, "34", "43"},  // blue on brown
      {colour_depth::truecolor, 0x61, "38;2;0;0;170", "48;2;170;85;0"},
      {colour_depth::indexed256, 0x70, "38;5;16", "48;5;248"},
  };
  for (const colour_case& c : cases) {
    frame_fixture f(c.depth);
    f.put(1, 1, 'X', c.attr);
    const std::string s = f.frame();
    const auto x = s.find('X');
    ASSERT_NE(x, std::string::npos);
    const auto sgr = s.rfind("\x1b[", x);
    const std::string seq = s.substr(sgr, x - sgr);
    EXPECT_NE(seq.find(std::string(c.foreground) + ";"), std::string::npos)
        << seq;
    EXPECT_NE(seq.find(std::string(";") + c.background), std::string::npos)
        << seq;
  }
}

// The parameters of every SGR sequence in a frame, each split at ';'.
std::vector<std::vector<std::string>> sgr_parameters(const std::string& s) {
  std::vector<std::vector<std::string>> all;
  for (auto at = s.find("\x1b["); at != std::string::npos;
       at = s.find("\x1b[", at + 2)) {
    const auto end = s.find_first_of("ABCDHJKmhlqt", at + 2);
    if (end == std::string::npos || s[end] != 'm') continue;
    std::vector<std::string> p;
    std::string field;
    for (char c : s.substr(at + 2, end - at - 2) + ";") {
      if (c != ';') {
        field += c;
        continue;
      }
      p.push_back(field);
      field.clear();
    }
    all.push_back(p);
  }
  return all;
}

TEST(TerminalFrame, ThePcsBlackAndGreyAreNeverTheTerminalsDefaults) {
  // The default colours follow the terminal's theme: on a white one the
  // PC's black would show white. Every cell is drawn in colours named.
  for (colour_depth depth : {colour_depth::truecolor, colour_depth::indexed256,
                             colour_depth::basic16}) {
    frame_fixture f(depth);
    f.put(1, 1, 'x', 0x07);
    f.put(2, 1, 'y', 0x70);
    f.put(3, 1, 'z', 0x00);
    const std::string s = f.frame();
    bool drawn = false;
    for (const std::vector<std::string>& p : sgr_parameters(s)) {
      for (const std::string& v : p) {
        EXPECT_NE(v, "39") << static_cast<int>(depth);
        EXPECT_NE(v, "49") << static_cast<int>(depth);
      }
      // A reset before cells names both colours at once.
      if (p.size() > 1 && p[0] == "0") {
        drawn = true;
        EXPECT_GE(p.size(), 3u);
      }
    }
    EXPECT_TRUE(drawn) << s;
  }
}

TEST(TerminalFrame, NearestColours) {
  EXPECT_EQ(nearest_256(0, 0, 0), 16);
  EXPECT_EQ(nearest_256(255, 255, 255), 231);
  EXPECT_EQ(nearest_256(128, 128, 128), 244);
  EXPECT_EQ(nearest_256(255, 0, 0), 196);
  EXPECT_EQ(nearest_16(170, 0, 0), 1);   // PC red is ANSI 1
  EXPECT_EQ(nearest_16(0, 0, 170), 4);   // PC blue is ANSI 4
  EXPECT_EQ(nearest_16(20, 10, 10), 0);  // a fade near its end is black
  EXPECT_EQ(nearest_16(250, 250, 90), 11);
}

TEST(TerminalFrame, ColourChangesOnlyWhenTheColourChanges) {
  frame_fixture f;
  f.frame();
  for (int x = 1; x <= 10; ++x) f.put(x, 4, 'a', x <= 5 ? 0x1E : 0x1C);
  const std::string s = f.frame();
  EXPECT_EQ(count(s, "m"), 2u) << s;
  // The second run keeps the background and changes the foreground only.
  EXPECT_NE(s.find("\x1b[38;2;255;85;85maaaaa"), std::string::npos) << s;
}

TEST(TerminalFrame, BlinkIsAttributeBitSeven) {
  frame_fixture f;
  f.frame();
  f.put(1, 1, 'b', 0x8F);
  f.put(2, 1, 'n', 0x0F);
  const std::string s = f.frame();
  const auto on = s.find(";5m");
  const auto off = s.find("25m");
  ASSERT_NE(on, std::string::npos) << s;
  ASSERT_NE(off, std::string::npos) << s;
  EXPECT_LT(on, s.find('b'));
  EXPECT_LT(s.find('b'), off);
  EXPECT_LT(off, s.find('n'));
}

TEST(TerminalFrame, CursorShowsWhereTheModelsIsAndHidesForAnEmptyShape) {
  frame_fixture f;
  f.model.cur_x = 12;
  f.model.cur_y = 7;
  std::string s = f.frame();
  EXPECT_NE(s.find("\x1b[7;12H"), std::string::npos) << s;
  EXPECT_NE(s.find("\x1b[?25h"), std::string::npos);
  EXPECT_NE(s.find("\x1b[3 q"), std::string::npos);

  f.model.cur_x = 13;
  s = f.frame();
  EXPECT_NE(s.find("\x1b[7;13H"), std::string::npos) << s;
  EXPECT_EQ(s.find("?25"), std::string::npos);

  f.model.cursor_shape = 0x70;
  s = f.frame();
  EXPECT_NE(s.find("\x1b[?25l"), std::string::npos) << s;
  f.model.cur_x = 1;
  EXPECT_EQ(f.frame(), "") << "a hidden cursor's moves cost nothing";

  f.model.cursor_shape = 0x0D;  // a block shape is visible too
  s = f.frame();
  // Back on its row: a carriage return takes it to column 1.
  EXPECT_NE(s.find("\r\x1b[?25h"), std::string::npos) << s;
}

TEST(TerminalFrame, TooSmallTerminalGetsANoticeAndWhatFits) {
  frame_fixture f(colour_depth::truecolor, 60, 20);
  f.renderer =
      std::make_unique<frame_renderer>(colour_depth::truecolor, "qorview");
  f.renderer->resize(60, 20);
  for (int y = 1; y <= 25; ++y)
    for (int x = 1; x <= 80; ++x) f.put(x, y, x > 60 || y >= 20 ? 'z' : 'k', 7);
  // The notice in the middle of the last row, what fits above it.
  const std::string s = f.frame();
  EXPECT_NE(s.find("\x1b[20H\x1b[7mTerminal is 60x20; qorview needs 80x25. "
                   "Enlarge the window.\x1b[0m"),
            std::string::npos)
      << s;
  EXPECT_EQ(count(text_of(s), "z"), 0u);
  EXPECT_EQ(count(text_of(s), "k"), 60u * 19);

  f.renderer->resize(80, 24);
  EXPECT_NE(f.frame().find("\x1b[24;2H\x1b[7mTerminal is 80x24; qorview needs "
                           "80x25. Enlarge the window (or use --window)."
                           "\x1b[0m"),
            std::string::npos);
  f.renderer->resize(10, 3);
  EXPECT_NE(f.frame().find("\x1b[3;3H\x1b[7m80x25\x1b[0m"), std::string::npos);
  f.renderer->resize(3, 1);
  const std::string tiny = f.frame();
  EXPECT_NE(tiny.find("\x1b[1H\x1b[7m80x\x1b[0m"), std::string::npos) << tiny;
  EXPECT_EQ(count(text_of(tiny), "k"), 0u);

  f.renderer->resize(80, 25);
  EXPECT_EQ(f.frame().find("\x1b[7m"), std::string::npos);
  f.model.rows = 50;
  EXPECT_NE(f.frame().find("\x1b[25;2H\x1b[7mTerminal is 80x25; qorview needs "
                           "80x50. Enlarge the window (or use --window)."),
            std::string::npos);
  f.renderer->resize(70, 30);
  EXPECT_NE(f.frame().find("\x1b[30;6H\x1b[7mTerminal is 70x30; qorview needs "
                           "80x50. Enlarge the window.\x1b[0m"),
            std::string::npos);
}

TEST(TerminalFrame, ResizeRedrawsEverything) {
  frame_fixture f(colour_depth::truecolor, 100, 40);
  f.put(5, 5, 'z', 0x07);
  f.frame();
  f.renderer->resize(90, 30);
  const std::string s = f.frame();
  EXPECT_NE(s.find("\x1b[2J"), std::string::npos);
  EXPECT_EQ(count(text_of(s), "z"), 1u);
  EXPECT_EQ(count(text_of(s), " "), 80u * 25 - 1);
}

// The least a frame needs: its glyphs and, per run of equal colours, a
// change of the colours that differ from the run before.
std::size_t least_bytes(const console_state& m) {
  auto colour = [&m](bool background, int c) {
    const rgb8 rgb = text_colour_rgb8(m.palette, c);
    char b[32];
    return static_cast<std::size_t>(
        std::snprintf(b, sizeof b, "%s;2;%d;%d;%d", background ? "48" : "38",
                      rgb.red, rgb.green, rgb.blue));
  };
  std::size_t n = 0;
  int fg = -1, bg = -1;
  for (int i = 0; i < 80 * 25; ++i) {
    n += glyph(m.cells[2 * i]).size();
    const int a = m.cells[2 * i + 1];
    const bool new_fg = (a & 15) != fg, new_bg = (a >> 4 & 7) != bg;
    if (new_fg || new_bg) n += 3;  // CSI and m
    if (new_fg) n += colour(false, a & 15);
    if (new_fg && new_bg) n += 1;
    if (new_bg) n += colour(true, a >> 4 & 7);
    fg = a & 15;
    bg = a >> 4 & 7;
  }
  return n;
}

TEST(TerminalFrame, FullScreenArtStaysCloseToTheLeastItNeeds) {
  frame_fixture f;
  // Shaded blocks in runs of colour, as drawn art has them.
  uint32_t seed = 12345;
  auto next = [&seed] {
    seed = seed * 1103515245 + 12345;
    return seed >> 16;
  };
  const uint8_t shades[] = {0xB0, 0xB1, 0xB2, 0xDB, 0xDC, 0xDF, ' ', 'x'};
  auto draw_art = [&] {
    uint8_t attr = 0x07;
    for (int i = 0; i < 80 * 25; ++i) {
      if (next() % 6 == 0) attr = static_cast<uint8_t>(next() % 128);
      f.model.cells[2 * i] = shades[next() % 8];
      f.model.cells[2 * i + 1] = attr;
    }
  };
  draw_art();
  const std::size_t least = least_bytes(f.model);
  const std::size_t first = f.frame().size();
  EXPECT_LE(static_cast<double>(first), 1.25 * static_cast<double>(least))
      << first << " bytes for a first frame that needs " << least;

  // The same art over a different one.
  draw_art();
  const std::size_t least2 = least_bytes(f.model);
  const std::size_t second = f.frame().size();
  EXPECT_LE(static_cast<double>(second), 1.25 * static_cast<double>(least2))
      << second << " bytes for a frame that needs " << least2;
  std::printf(
      "full-screen frame: %zu bytes, least %zu (%.3f); over art: "
      "%zu, least %zu (%.3f)\n",
      first, least, static_cast<double>(first) / static_cast<double>(least),
      second, least2,
      static_cast<double>(second) / static_cast<double>(least2));
}

std::size_t utf8_length(const std::string& s) {
  std::size_t n = 0;
  for (char c : s) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return n;
}

// Rows 1-24 of art, row r of it at screen row r - first_mark, and a
// status row at the bottom that stays.
void fill_rows(frame_fixture& f, int first_mark) {
  const uint8_t shades[] = {0xB0, 0xB1, 0xB2, 0xDB};
  for (int y = 1; y <= 24; ++y) {
    const int r = first_mark + y + 30;  // which row of the art
    for (int x = 1; x <= 80; ++x)
      f.put(x, y,
            x == 1 ? static_cast<uint8_t>('A' + r % 26) : shades[(x + r) % 4],
            static_cast<uint8_t>(0x10 + (x / 10 + r) % 0x60));
  }
  for (int x = 1; x <= 80; ++x) f.put(x, 25, 's', 0x70);
}

TEST(TerminalFrame, RowsThatMovedScrollInARegionAboveWhatStays) {
  frame_fixture f;
  fill_rows(f, 0);
  f.frame();
  // Down one row: each row shows the one below it, a new one at the end.
  fill_rows(f, 1);
  const std::string down = f.frame();
  EXPECT_EQ(down.rfind("\x1b[?2026h\x1b[1;24r\x1b[S\x1b[r", 0), 0u) << down;
  // Only the new row is written, its 80 glyphs and colour changes.
  const std::string row24 = text_of(down);
  EXPECT_EQ(utf8_length(row24), 80u) << row24;
  EXPECT_EQ(row24.substr(0, 1), "D");
  // And back up three rows at once.
  fill_rows(f, -2);
  const std::string up = f.frame();
  EXPECT_EQ(up.rfind("\x1b[?2026h\x1b[1;24r\x1b[3T\x1b[r", 0), 0u) << up;
  EXPECT_EQ(utf8_length(text_of(up)), 3 * 80u);
}

TEST(TerminalFrame, ScrollsOnlyWhereThatIsFewerBytes) {
  frame_fixture f;
  fill_rows(f, 0);
  f.frame();
  // Row 2 shows row 3 as well: a move of one row would have to write row
  // 3 again, no fewer bytes than writing row 2.
  for (int x = 1; x <= 80; ++x)
    f.put(x, 2, f.model.cells[(2 * 80 + x - 1) * 2],
          f.model.cells[(2 * 80 + x - 1) * 2 + 1]);
  const std::string s = f.frame();
  EXPECT_EQ(s.find('r'), std::string::npos) << s;
  EXPECT_EQ(f.frame(), "");
}

TEST(TerminalFrame, ACellLayerShowsInPlaceOfTheCells) {
  auto layer = std::make_unique<cell_layer>();
  layer->at(1, 1) = {0xDB, 0x123456, 0xFEDCBA};
  layer->at(2, 1) = {0x100 + 0xB1, 0x123456, 0xFEDCBA};  // the second 256
  layer->at(3, 1) = {'x' | layer_cell::blink_bit, 0x123456, 0xFEDCBA};
  for (const colour_depth depth :
       {colour_depth::truecolor, colour_depth::indexed256}) {
    frame_fixture f(depth);
    f.put(1, 1, 'q', 0x07);
    f.model.cursor_shape = cursor_hidden;
    f.model.layer = layer.get();
    const std::string s = f.frame();
    EXPECT_EQ(count(s, "q"), 0u);
    EXPECT_NE(s.find(glyph(0xDB) + glyph(0xB1)), std::string::npos);
    if (depth == colour_depth::truecolor) {
      EXPECT_NE(s.find("38;2;18;52;86"), std::string::npos) << s;
      EXPECT_NE(s.find("48;2;254;220;186"), std::string::npos) << s;
    } else {
      EXPECT_NE(s.find("38;5;" + std::to_string(nearest_256(0x12, 0x34, 0x56))),
                std::string::npos)
          << s;
    }
    EXPECT_NE(s.find("5m"), std::string::npos) << s;  // the blinking x
    EXPECT_EQ(f.frame(), "");
    layer->at(80, 24).fg = 0xFFFFFF;  // a change of colour alone
    const std::string change = f.frame();
    EXPECT_NE(change.find("\x1b[24;80H"), std::string::npos) << change;
    layer->at(80, 24).fg = 0xAAAAAA;
    // Back to the cells.
    f.frame();
    f.model.layer = nullptr;
    EXPECT_NE(f.frame().find("q"), std::string::npos);
  }
}

TEST(TerminalFrame, AProgramThatTakesFewerRowsGetsThemWithoutANotice) {
  frame_fixture f(colour_depth::truecolor, 80, 20);
  f.renderer->take_fewer_rows(true);
  for (int y = 1; y <= 25; ++y)
    for (int x = 1; x <= 80; ++x) f.put(x, y, y <= 20 ? 'k' : 'z', 7);
  const std::string s = f.frame();
  EXPECT_EQ(s.find("\x1b[7m"), std::string::npos) << s;
  EXPECT_EQ(count(text_of(s), "k"), 80u * 20);
  EXPECT_EQ(count(text_of(s), "z"), 0u);
  EXPECT_EQ(f.renderer->rows_shown(25), 20);
  EXPECT_EQ(f.renderer->rows_shown(50), 20);
  // Narrower than the screen: the notice on the last row all the same.
  f.renderer->resize(70, 20);
  EXPECT_NE(f.frame().find("\x1b[7mTerminal is 70x20"), std::string::npos);
  EXPECT_EQ(f.renderer->rows_shown(25), 19);
  f.renderer->resize(80, 30);
  EXPECT_EQ(f.renderer->rows_shown(25), 25);
  f.renderer->take_fewer_rows(false);
  f.renderer->resize(80, 20);
  EXPECT_EQ(f.renderer->rows_shown(25), 19);
}

}  // namespace
