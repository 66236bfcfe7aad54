// The art gallery: picker, file list, descriptions, panels and slides.
#include "viewer/gallery.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "console/cp437.h"
#include "console/files.h"
#include "console/screen.h"
#include "pack_rules/artists.h"
#include "pack_rules/descriptions.h"
#include "support/cells.h"
#include "support/scenario.h"
#include "support/screen_expect.h"
#include "support/temp_dir.h"
#include "viewer/startup.h"
#include "viewer/viewer_state.h"

namespace {

using namespace keys;
namespace fs = std::filesystem;

constexpr uint8_t face = 0x7F, line_attr = 0x70;

// Attribute keys of the gallery's rows: the panel's face, its lines, its
// shadowed edges, the cleared work area.
const std::map<char, uint8_t> panel_keys = {
    {'F', face}, {'b', line_attr}, {'d', 0x78}, {'W', 0x0F}};

// "07" for 7: numbered names.
std::string two_digits(int i) {
  return std::string(i < 10 ? "0" : "") + std::to_string(i);
}

struct gallery : ::testing::Test {
  temp_dir dir;
  int rows = 25;
  screen_copy before{};

  void SetUp() override {
    reset_console();
    reset_viewer();
  }
  // The menu screen as the gallery finds it: a frame we do not touch (a
  // pattern here) around a blank work area, rows 5 to R-4.
  void start(int r) {
    rows = r;
    set_text_mode(r);
    fill_with_pattern();
    for (int row = 5; row <= r - 4; ++row)
      for (int c = 1; c <= 80; ++c) {
        cell_at(c, row)[0] = ' ';
        cell_at(c, row)[1] = 0x0F;
      }
    text_attr = 0x0F;
    before = screen_copy::now();
  }
  // Every cell outside rows 5 to R-4 is as it was.
  void expect_frame_untouched(const screen_copy& s) const {
    for (int row = 1; row <= 50; ++row) {
      if (row >= 5 && row <= rows - 4) continue;
      for (int c = 1; c <= 80; ++c) {
        ASSERT_EQ(s.char_at(c, row), before.char_at(c, row))
            << "column " << c << " row " << row;
        ASSERT_EQ(s.attr_at(c, row), before.attr_at(c, row))
            << "column " << c << " row " << row;
      }
    }
  }
  static void art(const std::string& name, const std::string& first_line) {
    temp_dir::write(name, first_line + "\r\n\x1b[1;33mArt\r\n");
  }
};

// Files of an artist, in listing order.
std::vector<std::string> listed_files() {
  std::vector<std::string> v;
  for (int k = 1; k <= file_count; ++k) v.emplace_back(file_table[k].view());
  return v;
}

// The whole listing, in the order the directory delivers it.
std::vector<std::string> directory_order() {
  std::vector<std::string> v;
  short_string name;
  for (int st = find_first("*.*", 63, name); st == 0; st = find_next(name))
    v.emplace_back(name.view());
  return v;
}

struct matching : gallery, ::testing::WithParamInterface<const char*> {};

TEST_P(matching, CodeAndExtensionWhateverTheirCase) {
  start(25);
  for (const char* n : {"AF-CITY.QOR", "af-sun.qor", "Af-Mix.QoR",
                        "AF-LONG.QORX", "AF-NOTE.TXT", "XAF.QOR", "DW-MOON.QOR",
                        "AFQOR", "AF", "AF.QO", "aF.qOr"})
    temp_dir::write(n, "x");
  fs::create_directory("AF-DIR.QOR");
  fs::create_directory("AF-DIR");
  const artist_record artist{"Amber Fox", GetParam()};
  scenario sc(handed_over{{esc}});
  ASSERT_EQ(sc.run([&] { list_artist_files(artist); }), 0);

  const std::set<std::string> wanted = {"AF-CITY.QOR", "af-sun.qor",
                                        "Af-Mix.QoR", "AF-DIR.QOR", "aF.qOr"};
  std::vector<std::string> expected;
  for (const std::string& n : directory_order())
    if (wanted.count(n)) expected.push_back(n);
  ASSERT_EQ(expected.size(), wanted.size());
  EXPECT_EQ(listed_files(), expected);
}

INSTANTIATE_TEST_SUITE_P(LowerAndUpperCode, matching,
                         ::testing::Values("af", "AF", "Af"));

TEST_F(gallery, TheTableAndItsCancelEntry) {
  EXPECT_EQ(artist_table[0].name.view(), "Nobody");
  EXPECT_EQ(artist_table[0].code.view(), "\xFA\xFA");
  const char* codes[] = {"af", "dw", "tq", "dv", "ig",
                         "wr", "jx", "z5", "tt", "gk"};
  for (int i = 1; i <= 10; ++i)
    EXPECT_EQ(artist_table[i].code.view(), codes[i - 1]);
  EXPECT_EQ(artist_table[9].name.view(), "Tin Moth Tango");
  EXPECT_EQ(selected_artist, 1);
}

struct description_case {
  const char* what;
  std::string bytes;
  std::string expected;
};

struct descriptions : gallery,
                      ::testing::WithParamInterface<description_case> {};

TEST_P(descriptions, FromTheFirstLine) {
  const description_case& p = GetParam();
  temp_dir::write("AF-TEST.QOR", p.bytes);
  EXPECT_EQ(file_description("AF-TEST.QOR").view(), p.expected) << p.what;
}

const std::string hidden = "\x1b[0;30;40m";
const std::string back = "\x1b[250D";

INSTANTIATE_TEST_SUITE_P(
    Conventions, descriptions,
    ::testing::Values(
        description_case{"colour, word, back",
                         hidden + "Sunset" + back + "\x1b[1;31mart\r\nmore",
                         "Sunset"},
        description_case{"back without colour",
                         "0123456789Old Mill" + back + "x\r\n", "Old Mill"},
        description_case{"colour without back", hidden + "Lost\r\n", ""},
        description_case{"neither", "Just art\r\nmore\r\n", "<no description>"},
        description_case{"empty file", "", "<no description>"},
        description_case{"back alone", back + "\r\n", ""},
        description_case{"exactly ten before back", "0123456789" + back, ""},
        description_case{"back on the second line",
                         "Plain\r\n" + hidden + "Late" + back,
                         "<no description>"},
        description_case{"Ctrl-Z ends the line", hidden + "Cut" + "\x1a" + back,
                         ""},
        description_case{"only CR ends the line",
                         hidden + "Two\nrows" + back + "\r\n", "Two\nrows"},
        description_case{"line cut at 255 bytes",
                         hidden + std::string(241, 'a') + back + "\r\n", ""},
        description_case{"255 bytes still hold the back",
                         hidden + std::string(239, 'b') + back + "\r\n",
                         std::string(239, 'b')},
        description_case{"no line end", hidden + "Tail" + back, "Tail"}));

TEST_F(gallery, AFileThatCannotBeOpenedHasNoDescription) {
  fs::create_directory("AF-DIR.QOR");
  fs::create_symlink("nowhere", "AF-LINK.QOR");
  EXPECT_EQ(file_description("AF-DIR.QOR").view(), "");
  EXPECT_EQ(file_description("AF-LINK.QOR").view(), "");
  EXPECT_EQ(file_description("AF-NONE.QOR").view(), "");
}

// clang-format off
// The picker panel with a blank column and row around it (columns 20 to
// 59): ten names centred, the first highlighted.
const std::vector<std::string> picker_panel = {
    "                                        ",
    " █▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀█ ",
    " █                                    ▓ ",
    " █             Amber Fox              ▒ ",
    " █            Dune Walker             ░ ",
    " █              ToRQuE                  ",
    " █            Dr. Vortex              ░ ",
    " ▓            Iron Gauge              ▒ ",
    " ▒             Wrangler               ▓ ",
    " ░               JiNX                 █ ",
    "                Zone 5                █ ",
    " ░          Tin Moth Tango            █ ",
    " ▒               Gecko                █ ",
    " ▓                                    █ ",
    " █▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄█ ",
    "                                        "};
const std::vector<std::string> picker_panel_attrs = {
    "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW",
    "WFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFW",
    "WFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFW",
    "WFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFW",
    "WFFFFFFFFFFFFFbbbbbbbbbbbFFFFFFFFFFFFFFW",
    "WFFFFFFFFFFFFFFFbbbbbbFFFFFFFFFFFFFFFFFW",
    "WFFFFFFFFFFFFFbbbbbbbbbbFFFFFFFFFFFFFFdW",
    "WFFFFFFFFFFFFFbbbbbbbbbbFFFFFFFFFFFFFFdW",
    "WFFFFFFFFFFFFFFbbbbbbbbFFFFFFFFFFFFFFFdW",
    "WFFFFFFFFFFFFFFFFbbbbFFFFFFFFFFFFFFFFFdW",
    "WdFFFFFFFFFFFFFFbbbbbbFFFFFFFFFFFFFFFFdW",
    "WdFFFFFFFFFFbbbbbbbbbbbbbbFFFFFFFFFFFFdW",
    "WdFFFFFFFFFFFFFFFbbbbbFFFFFFFFFFFFFFFFdW",
    "WdFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFdW",
    "WddddddddddddddddddddddddddddddddddddddW",
    "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW"};
// clang-format on

TEST_F(gallery, PickerPanelAndNames) {
  for (int r : {25, 50}) {
    reset_console();
    reset_viewer();
    start(r);
    scenario sc(handed_over{{esc}});
    uint8_t last_key = 0;
    ASSERT_EQ(sc.run([&] { open_gallery(last_key); }), 0);
    const std::vector<screen_copy> waits = sc.waits();
    ASSERT_EQ(waits.size(), 1u);
    // Rows 6 to 19, or 18 to 31.
    const int top = r == 25 ? 6 : 18;
    EXPECT_TRUE(shows(waits[0], {.column = 20,
                                 .row = top - 1,
                                 .glyphs = picker_panel,
                                 .attrs = picker_panel_attrs,
                                 .keys = panel_keys}))
        << r << " rows";
    expect_frame_untouched(screen_copy::now());
  }
}

struct leave_case {
  std::string key;
  uint8_t last_key;
};

struct leaving : gallery, ::testing::WithParamInterface<leave_case> {};

TEST_P(leaving, TheFinalKeyIsLeftForTheMenus) {
  start(25);
  uint8_t last_key = 0;
  scenario sc(handed_over{{down, GetParam().key}});
  ASSERT_EQ(sc.run([&] { open_gallery(last_key); }), 0);
  EXPECT_EQ(last_key, GetParam().last_key);
  EXPECT_EQ(sc.waits().size(), 2u);
  // The picker panel is still there.
  EXPECT_EQ(char_at(21, 6), 0xDB);
  EXPECT_EQ(attr_at(38, 9), face);  // "Dune Walker"
}

INSTANTIATE_TEST_SUITE_P(EscLeftRight, leaving,
                         ::testing::Values(leave_case{esc, 27},
                                           leave_case{left, 0x4B},
                                           leave_case{right, 0x4D}));

TEST_F(gallery, PickedArtistIsKeptAcrossOpenings) {
  start(25);
  uint8_t last_key = 0;
  {
    scenario sc(handed_over{{down, down, esc}});
    ASSERT_EQ(sc.run([&] { open_gallery(last_key); }), 0);
  }
  EXPECT_EQ(selected_artist, 3);
  scenario sc(handed_over{{esc}});
  ASSERT_EQ(sc.run([&] { open_gallery(last_key); }), 0);
  const std::vector<screen_copy> waits = sc.waits();
  ASSERT_EQ(waits.size(), 1u);
  EXPECT_EQ(waits[0].text_at(36, 10, 6), "ToRQuE");
  EXPECT_EQ(waits[0].attr_at(36, 10), face);
  EXPECT_EQ(waits[0].attr_at(36, 8), line_attr);  // "Amber Fox"
}

TEST_F(gallery, UpAndDownWrapAround) {
  start(25);
  uint8_t last_key = 0;
  scenario sc(handed_over{{up, esc}});
  ASSERT_EQ(sc.run([&] { open_gallery(last_key); }), 0);
  EXPECT_EQ(selected_artist, 10);
  scenario sc2(handed_over{{down, f1, "a", esc}});
  ASSERT_EQ(sc2.run([&] { open_gallery(last_key); }), 0);
  EXPECT_EQ(selected_artist, 1);
  EXPECT_EQ(sc2.waits()[1].attr_at(36, 8), face);
}

TEST_F(gallery, SlidesMoveThePanelInTheCells) {
  for (int r : {25, 50}) {
    reset_console();
    reset_viewer();
    start(r);
    // Distinct cells in the work area, so that every copied cell shows.
    for (int row = 5; row <= r - 4; ++row)
      for (int c = 1; c <= 80; ++c) {
        uint8_t* cell = cell_at(c, row);
        cell[0] = static_cast<uint8_t>('A' + (c + row) % 26);
        cell[1] = static_cast<uint8_t>(1 + (c * 3 + row) % 15);
      }
    const screen_copy start_screen = screen_copy::now();
    uint8_t last_key = 0;
    scenario sc(handed_over{{enter, esc, esc}});
    screen_copy slid{};
    // Picker only, so the panel itself is not drawn over the pattern.
    ASSERT_EQ(sc.run([&] {
      const artist_record a = pick_artist(last_key);
      EXPECT_EQ(a.name.view(), "Amber Fox");
      slid = screen_copy::now();
      list_artist_files(a);
      pick_artist(last_key);
    }),
              0);
    // Compare against the picture the picker drew on.
    const screen_copy picked = sc.waits()[0];
    for (int row = 5; row <= r - 4; ++row) {
      for (int c = 2; c <= 41; ++c) {
        EXPECT_EQ(slid.char_at(c, row), picked.char_at(c + 19, row))
            << c << "," << row;
        EXPECT_EQ(slid.attr_at(c, row), picked.attr_at(c + 19, row));
      }
      for (int c = 42; c <= 60; ++c) {
        EXPECT_EQ(slid.char_at(c, row), picked.char_at(60, row));
        EXPECT_EQ(slid.attr_at(c, row), picked.attr_at(60, row));
      }
      for (int c : {1, 61, 70, 80}) {
        EXPECT_EQ(slid.char_at(c, row), picked.char_at(c, row));
        EXPECT_EQ(slid.attr_at(c, row), picked.attr_at(c, row));
      }
    }
    // Back: the panel in 21..58 again, the columns it left blank, the file
    // panel's columns cleared.
    const screen_copy back_screen = sc.waits().back();
    for (int row = 5; row <= r - 4; ++row) {
      for (int c = 21; c <= 58; ++c) {
        EXPECT_EQ(back_screen.char_at(c, row), picked.char_at(c, row))
            << c << "," << row;
        EXPECT_EQ(back_screen.attr_at(c, row), picked.attr_at(c, row));
      }
      for (int c = 2; c <= 20; ++c) {
        EXPECT_EQ(back_screen.char_at(c, row), ' ');
        EXPECT_EQ(back_screen.attr_at(c, row), 0x0F);
      }
      for (int c = 59; c <= 79; ++c) {
        EXPECT_EQ(back_screen.char_at(c, row), ' ');
        EXPECT_EQ(back_screen.attr_at(c, row), 0x0F);
      }
      for (int c : {1, 80}) {
        EXPECT_EQ(back_screen.char_at(c, row), start_screen.char_at(c, row));
        EXPECT_EQ(back_screen.attr_at(c, row), start_screen.attr_at(c, row));
      }
    }
    expect_frame_untouched(back_screen);
  }
}

TEST_F(gallery, EveryArtistStartsOnItsFirstFile) {
  start(25);
  for (const char* n : {"AF-A.QOR", "AF-B.QOR", "AF-C.QOR", "DW-A.QOR"})
    art(n, "");
  uint8_t last_key = 0;
  // Down twice on Amber Fox, back, Enter on Amber Fox again, Esc; then
  // Dune Walker.
  scenario sc(
      handed_over{{enter, down, down, esc, enter, esc, down, enter, esc, esc}});
  std::vector<uint8_t> selected_at_wait;
  sc.at_read = [&](std::size_t read) {
    if (sc.reads[read].waited) selected_at_wait.push_back(selected_file);
  };
  ASSERT_EQ(sc.run([&] { open_gallery(last_key); }), 0);
  // Waits: picker, list x3 (1, 2, 3), picker, list (1), picker, picker,
  // list (1), picker.
  const std::vector<screen_copy> waits = sc.waits();
  ASSERT_EQ(waits.size(), 10u);
  EXPECT_EQ(selected_at_wait[3], 3);
  EXPECT_EQ(selected_at_wait[5], 1);
  EXPECT_EQ(selected_at_wait[8], 1);
  const int top = 9;  // three files at 25 rows
  EXPECT_EQ(waits[3].attr_at(44, top + 4), face);
  EXPECT_EQ(waits[5].attr_at(44, top + 2), face);
  EXPECT_EQ(waits[5].attr_at(44, top + 4), line_attr);
  // One file: its panel is centred on its own.
  EXPECT_EQ(waits[8].text_at(44, 12, 8), "DW-A.QOR");
  EXPECT_EQ(waits[8].text_at(44, 11, 8), "        ");
}

TEST_F(gallery, NoAnsiFound) {
  for (int r : {25, 50}) {
    reset_console();
    reset_viewer();
    start(r);
    art("DW-MOON.QOR", "");
    uint8_t last_key = 0;
    scenario sc(handed_over{{enter, " ", esc}});
    ASSERT_EQ(sc.run([&] { open_gallery(last_key); }), 0);
    const std::vector<screen_copy> waits = sc.waits();
    ASSERT_EQ(waits.size(), 3u);
    // A one-line panel right of the slid picker (columns 41 to 80 here),
    // rows 10 to 14 or 23 to 27.
    const int top = r == 25 ? 10 : 23;
    EXPECT_TRUE(
        shows(waits[1], {.column = 41,
                         .row = top - 1,
                         .glyphs = {"                                        ",
                                    " █▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀█ ",
                                    " ▓                                    ░ ",
                                    " ▒           No ansi found            ▒ ",
                                    " ░                                    ▓ ",
                                    " █▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄█ ",
                                    "                                        "},
                         .attrs = {"WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW",
                                   "WFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFW",
                                   "WFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFdW",
                                   "WFFFFFFFFFFFFbbbbbbbbbbbbbFFFFFFFFFFFFdW",
                                   "WFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFdW",
                                   "WddddddddddddddddddddddddddddddddddddddW",
                                   "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW"},
                         .keys = panel_keys}))
        << r << " rows";
    // Back at the picker: the panel in its place, the right half clear.
    const screen_copy& p = waits[2];
    EXPECT_EQ(p.text_at(35, r == 25 ? 8 : 20, 9), "Amber Fox");
    for (int row = 5; row <= r - 4; ++row)
      EXPECT_EQ(p.text_at(59, row, 21), std::string(21, ' '));
    expect_frame_untouched(p);
  }
}

TEST_F(gallery, AnArrowAtNoAnsiFoundReachesThePickerAsAPlainByte) {
  start(25);
  uint8_t last_key = 0;
  std::vector<uint8_t> key_at_wait;
  scenario sc(handed_over{{enter, down, esc}});
  sc.at_read = [&](std::size_t read) {
    if (sc.reads[read].waited) key_at_wait.push_back(last_key);
  };
  ASSERT_EQ(sc.run([&] { open_gallery(last_key); }), 0);
  // Picker, "No ansi found", picker again: the scan code was read there.
  ASSERT_EQ(sc.waits().size(), 3u);
  EXPECT_EQ(key_at_wait[2], 0x50);
  EXPECT_EQ(selected_artist, 1);
  EXPECT_EQ(last_key, 27);
}

TEST_F(gallery, ShowingAFilePutsTheListBack) {
  start(25);
  art("AF-ONE.QOR", hidden + "First" + back);
  art("AF-TWO.QOR", "");
  uint8_t last_key = 0;
  // Enter on the first file; an arrow ends the display, and its scan code
  // then reaches the list as a plain byte: no move.
  scenario sc(handed_over{{enter, enter, down, esc, esc}});
  ASSERT_EQ(sc.run([&] { open_gallery(last_key); }), 0);
  // Picker, list, the file's end, list (after the scan code byte), picker.
  const std::vector<screen_copy> waits = sc.waits();
  ASSERT_EQ(waits.size(), 5u);
  const screen_copy& list = waits[1];
  EXPECT_EQ(list.text_at(44, 12, 10), "AF-ONE.QOR");
  EXPECT_EQ(list.text_at(59, 12, 5), "First");
  EXPECT_EQ(list.text_at(59, 13, 16), "<no description>");
  EXPECT_EQ(list.attr_at(59, 12), face);
  EXPECT_EQ(list.attr_at(59, 13), line_attr);
  // The file had the whole screen: the frame is gone while it shows.
  const screen_copy& shown = waits[2];
  EXPECT_EQ(shown.text_at(1, 25, 80), std::string(80, ' '));
  EXPECT_EQ(shown.text_at(40, 12, 40), std::string(40, ' '));
  EXPECT_EQ(waits[3], list);
  EXPECT_EQ(selected_file, 1);
}

TEST_F(gallery, ADirectoryNamedLikeArtIsReportedNotFoundWhenChosen) {
  start(25);
  fs::create_directory("AF-DIR.QOR");
  uint8_t last_key = 0;
  scenario sc(handed_over{{enter, enter, " ", esc, esc}});
  EXPECT_EQ(sc.run([&] { open_gallery(last_key); }), 0);
  const std::vector<screen_copy> waits = sc.waits();
  ASSERT_EQ(waits.size(), 5u);
  EXPECT_EQ(waits[2].text_at(30, 12, 20), "AF-DIR.QOR not found");
  EXPECT_EQ(waits[1].text_at(44, 12, 10), "AF-DIR.QOR");
  // Nothing could be opened: the description column stays empty.
  EXPECT_EQ(waits[1].text_at(56, 12, 23), std::string(23, ' '));
}

struct panel_case {
  int rows, n, top, bottom;
};

void PrintTo(const panel_case& c, std::ostream* os) {
  *os << c.n << " lines at " << c.rows << " rows";
}

struct panels : gallery, ::testing::WithParamInterface<panel_case> {};

// The panel draw_panel (42, n) must leave between rows top and bottom, with
// the blank columns 41 and 80 beside it and, where the work area has them,
// a blank row above and below: each row as the rule describes it.
screen_area panel_picture(int rows, int top, int bottom) {
  const std::string ramp = "\xB2\xB1\xB0 \xB0\xB1\xB2";
  const int edge = bottom - top - 1;          // side rows between the corners
  const int plain = edge > 7 ? edge - 7 : 0;  // blocks before the ramp
  screen_area a{.column = 41, .row = top, .keys = panel_keys};
  auto add = [&](const std::string& cp437, const std::string& attrs) {
    a.glyphs.push_back(cp437_to_utf8(cp437));
    a.attrs.push_back(attrs);
  };
  const std::string blank(40, ' ');
  if (top > 5) {
    a.row = top - 1;
    add(blank, std::string(40, 'W'));
  }
  add(" \xDB" + std::string(36, '\xDF') + "\xDB ",
      "W" + std::string(38, 'F') + "W");
  // Down the left side and up the right side: plain blocks, then the ramp
  // whose first three characters are lit on the left and shadowed on the
  // right.
  for (int i = 0; i < edge; ++i) {
    const int left = i - plain, right = edge - 1 - i - plain;
    const char left_key = left < 3 ? 'F' : 'd';
    const char right_key = right < 3 ? 'd' : 'F';
    add(std::string(" ") + (left < 0 ? '\xDB' : ramp[left]) +
            std::string(36, ' ') + (right < 0 ? '\xDB' : ramp[right]) + " ",
        std::string("W") + left_key + std::string(36, 'F') + right_key + "W");
  }
  add(" \xDB" + std::string(36, '\xDC') + "\xDB ",
      "W" + std::string(38, 'd') + "W");
  if (bottom < rows - 4) add(blank, std::string(40, 'W'));
  return a;
}

TEST_P(panels, BevelledEdges) {
  const auto [r, n, top, bottom] = GetParam();
  start(r);
  draw_panel(42, n);
  const screen_copy s = screen_copy::now();
  EXPECT_EQ(text_attr, face);
  EXPECT_TRUE(shows(s, panel_picture(r, top, bottom)));
  expect_frame_untouched(s);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, panels,
    ::testing::Values(panel_case{25, 1, 10, 14}, panel_case{25, 3, 9, 15},
                      panel_case{25, 5, 8, 16}, panel_case{25, 6, 8, 17},
                      panel_case{25, 12, 5, 20},
                      // Too long for the centred place: from row 5, with as
                      // many lines as the work area holds.
                      panel_case{25, 13, 5, 21}, panel_case{25, 21, 5, 21},
                      panel_case{50, 1, 23, 27}, panel_case{50, 3, 22, 28},
                      panel_case{50, 5, 21, 29}, panel_case{50, 6, 20, 29},
                      panel_case{50, 21, 13, 37}));

TEST_F(gallery, FivePanelHasTheRampAloneSixHasOneBlockEach) {
  start(25);
  draw_panel(42, 5);
  // The seven side rows are the seven ramp characters.
  EXPECT_TRUE(shows({.column = 42,
                     .row = 8,
                     .glyphs = {"█▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀█",
                                "▓                                    ▓",
                                "▒                                    ▒",
                                "░                                    ░",
                                "                                      ",
                                "░                                    ░",
                                "▒                                    ▒",
                                "▓                                    ▓",
                                "█▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄█"}}));
  start(25);
  draw_panel(42, 6);
  // Eight side rows: one block before the ramp on the left, one after it
  // on the right.
  EXPECT_TRUE(shows({.column = 42,
                     .row = 8,
                     .glyphs = {"█▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀█",
                                "█                                    ▓",
                                "▓                                    ▒",
                                "▒                                    ░",
                                "░                                     ",
                                "                                     ░",
                                "░                                    ▒",
                                "▒                                    ▓",
                                "▓                                    █",
                                "█▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄█"}}));
}

struct list_case {
  int rows, files, top;
};

struct file_lists : gallery, ::testing::WithParamInterface<list_case> {};

TEST_P(file_lists, RowsAndHighlight) {
  const auto [r, files, top] = GetParam();
  start(r);
  for (int i = 1; i <= files; ++i) {
    const std::string name = "TT-" + two_digits(i) + ".QOR";
    art(name, hidden + "Piece " + std::to_string(i) + back);
  }
  selected_artist = 9;
  uint8_t last_key = 0;
  scenario sc(handed_over{{enter, down, esc, esc}});
  ASSERT_EQ(sc.run([&] { open_gallery(last_key); }), 0);
  const std::vector<screen_copy> waits = sc.waits();
  ASSERT_EQ(waits.size(), 4u);
  for (int w : {1, 2}) {
    const screen_copy& s = waits[w];
    const int highlighted = (w - 1) % files + 1;  // Down wraps a single file
    // Each file's row from column 44: its name, the face, from column 59
    // its description; both in the line's colours.
    for (int k = 1; k <= files; ++k) {
      const std::string name = "TT-" + two_digits(k) + ".QOR";
      const std::string d = "Piece " + std::to_string(k);
      const char key = k == highlighted ? 'F' : 'b';
      EXPECT_TRUE(
          shows(s, {.column = 44,
                    .row = top + 1 + k,
                    .glyphs = {name + std::string(6, ' ') + d},
                    .attrs = {std::string(9, key) + std::string(6, 'F') +
                              std::string(d.size(), key)},
                    .keys = panel_keys}))
          << "wait " << w;
    }
    EXPECT_EQ(s.char_at(42, top), 0xDB);
    EXPECT_EQ(s.char_at(42, top + files + 3), 0xDB);
    expect_frame_untouched(s);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Counts, file_lists,
    ::testing::Values(list_case{25, 1, 10}, list_case{25, 3, 9},
                      list_case{25, 5, 8}, list_case{25, 6, 8},
                      list_case{25, 12, 5}, list_case{50, 3, 22},
                      list_case{50, 21, 13}));

TEST_F(gallery, ALongListStaysInTheWorkAreaAndScrolls) {
  start(25);
  for (int i = 1; i <= 25; ++i) {
    const std::string name = "GK-" + two_digits(i) + ".QOR";
    // Long descriptions, which would wrap on to the rows below.
    art(name,
        hidden + "Piece " + std::to_string(i) + std::string(150, '*') + back);
  }
  selected_artist = 10;
  uint8_t last_key = 0;
  std::vector<std::string> keys = {enter};
  for (int i = 0; i < 21; ++i) keys.push_back(down);
  keys.push_back(up);
  keys.push_back(esc);
  keys.push_back(esc);
  scenario sc(handed_over{keys});
  std::vector<uint8_t> selected;
  sc.at_read = [&](std::size_t read) {
    if (sc.reads[read].waited) selected.push_back(selected_file);
  };
  ASSERT_EQ(sc.run([&] { open_gallery(last_key); }), 0);
  EXPECT_EQ(file_count, 21);
  EXPECT_EQ(listed_files().back(), "GK-21.QOR");
  // Picker, list at files 1..21, 1 again (wrapped), 21 (wrapped back),
  // picker.
  const std::vector<screen_copy> waits = sc.waits();
  ASSERT_EQ(waits.size(), 25u);
  for (std::size_t w = 1; w + 1 < waits.size(); ++w) {
    const screen_copy& s = waits[w];
    expect_frame_untouched(s);
    // The panel: rows 5 to 21, thirteen lines on rows 7 to 19.
    EXPECT_EQ(s.char_at(42, 5), 0xDB);
    EXPECT_EQ(s.char_at(42, 21), 0xDB);
    EXPECT_EQ(s.char_at(60, 21), 0xDC);
    // The highlighted file is on screen, highlighted, and only it.
    const std::string name = "GK-" + two_digits(selected[w]) + ".QOR";
    int highlighted = 0;
    for (int row = 7; row <= 19; ++row) {
      if (s.attr_at(44, row) != face) continue;
      ++highlighted;
      EXPECT_EQ(s.text_at(44, row, 9), name) << "wait " << w;
    }
    EXPECT_EQ(highlighted, 1) << "wait " << w;
    // Descriptions stay inside the panel's face.
    for (int row = 6; row <= 20; ++row) {
      EXPECT_EQ(s.text_at(1, row, 41), waits[1].text_at(1, row, 41));
      EXPECT_EQ(s.char_at(79, row), waits[1].char_at(79, row));
    }
  }
  EXPECT_EQ(selected[21], 21);
  EXPECT_EQ(selected[22], 1);
  EXPECT_EQ(selected[23], 21);
  // Rows 7..19 show files 9..21 once the last one was reached.
  EXPECT_EQ(waits[21].text_at(44, 7, 9), "GK-09.QOR");
  EXPECT_EQ(waits[21].text_at(44, 19, 9), "GK-21.QOR");
  EXPECT_EQ(waits[21].text_at(59, 19, 20), "Piece 21************");
  EXPECT_EQ(waits[22].text_at(44, 7, 9), "GK-01.QOR");
  // Closed: the menu screen is intact, the right half clear.
  const screen_copy& p = waits.back();
  expect_frame_untouched(p);
  for (int row = 5; row <= 21; ++row)
    EXPECT_EQ(p.text_at(59, row, 21), std::string(21, ' '));
}

}  // namespace

namespace {

TEST_F(gallery, FromTheMenuBarAndBack) {
  art("AF-X.QOR", hidden + "Ex" + back);
  // Intro, Right to "ANSi Viewer", Enter: the picker. Enter on Amber Fox,
  // Enter on the file, a key after it, Esc back to the picker, Right out
  // of the gallery; then Esc and y end the program.
  scenario sc(handed_over{
      {" ", right, enter, enter, enter, " ", esc, right, esc, "y"}});
  ASSERT_EQ(sc.run(start_viewer), 0);
  const std::vector<screen_copy> waits = sc.waits();
  ASSERT_EQ(waits.size(), 10u);
  EXPECT_EQ(waits[3].text_at(35, 8, 9), "Amber Fox");
  EXPECT_EQ(waits[4].text_at(44, 12, 8), "AF-X.QOR");
  EXPECT_EQ(waits[4].text_at(59, 12, 2), "Ex");
  EXPECT_EQ(waits[6], waits[4]);
  // Right left the gallery for the next menu, selected and not opened,
  // over an empty work area.
  const screen_copy& after = waits[8];
  EXPECT_EQ(after.attr_at(54, 2), 0x7F);  // "Options" selected
  EXPECT_EQ(after.attr_at(29, 2), 0x70);  // "ANSi Viewer" idle
  EXPECT_TRUE(after.view().rows_blank(5, 21, 0x0F));
}

}  // namespace
