// The art gallery: picker, file list, descriptions, panels and slides.
#include "viewer/gallery.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "console/files.h"
#include "console/screen.h"
#include "support/temp_dir.h"
#include "support/viewer_reset.h"
#include "viewer/config.h"
#include "viewer/exit.h"
#include "viewer/startup.h"
#include "viewer/view_scenario.h"

namespace {

using namespace view_test;
namespace fs = std::filesystem;

const std::string up = std::string("\0\x48", 2);
const std::string down = std::string("\0\x50", 2);
const std::string left = std::string("\0\x4B", 2);
const std::string right = std::string("\0\x4D", 2);
const std::string f1 = std::string("\0\x3B", 2);
const std::string enter = "\r";
const std::string esc = "\x1b";

constexpr uint8_t face = 0x7F, line_attr = 0x70, shadow = 0x78;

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
        cell_buffer[((row - 1) * 80 + c - 1) * 2] = ' ';
        cell_buffer[((row - 1) * 80 + c - 1) * 2 + 1] = 0x0F;
      }
    text_attr = 0x0F;
    before = current_screen();
  }
  // Every cell outside rows 5 to R-4 is as it was.
  void expect_frame_untouched(const screen_copy& s) const {
    for (int row = 1; row <= 50; ++row) {
      if (row >= 5 && row <= rows - 4) continue;
      for (int c = 1; c <= 80; ++c) {
        ASSERT_EQ(char_at(s, c, row), char_at(before, c, row))
            << "column " << c << " row " << row;
        ASSERT_EQ(attr_at(s, c, row), attr_at(before, c, row))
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
  scenario sc({esc});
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

TEST_F(gallery, PickerPanelAndNames) {
  for (int r : {25, 50}) {
    reset_viewer();
    start(r);
    scenario sc({esc});
    uint8_t last_key = 0;
    ASSERT_EQ(sc.run([&] { open_gallery(last_key); }), 0);
    ASSERT_EQ(sc.waits.size(), 1u);
    const screen_copy& s = sc.waits[0];
    const int top = r == 25 ? 6 : 18;
    EXPECT_EQ(char_at(s, 21, top), 0xDB);
    EXPECT_EQ(char_at(s, 58, top), 0xDB);
    EXPECT_EQ(char_at(s, 21, top + 13), 0xDB);
    EXPECT_EQ(char_at(s, 40, top + 13), 0xDC);
    EXPECT_EQ(attr_at(s, 40, top + 13), shadow);
    for (int i = 1; i <= 10; ++i) {
      const std::string_view name = artist_table[i].name.view();
      const int col = 21 + (37 - static_cast<int>(name.size())) / 2;
      const int row = top + 1 + i;
      EXPECT_EQ(text_at(s, row, col, col + static_cast<int>(name.size()) - 1),
                name);
      EXPECT_EQ(attr_at(s, col, row), i == 1 ? face : line_attr);
      EXPECT_EQ(char_at(s, col - 1, row), ' ');
      EXPECT_EQ(char_at(s, col + static_cast<int>(name.size()), row), ' ');
    }
    expect_frame_untouched(current_screen());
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
  scenario sc({down, GetParam().key});
  ASSERT_EQ(sc.run([&] { open_gallery(last_key); }), 0);
  EXPECT_EQ(last_key, GetParam().last_key);
  EXPECT_EQ(sc.waits.size(), 2u);
  // The picker panel is still there.
  EXPECT_EQ(char_at(current_screen(), 21, 6), 0xDB);
  EXPECT_EQ(attr_at(current_screen(), 38, 9), face);  // "Dune Walker"
}

INSTANTIATE_TEST_SUITE_P(EscLeftRight, leaving,
                         ::testing::Values(leave_case{esc, 27},
                                           leave_case{left, 0x4B},
                                           leave_case{right, 0x4D}));

TEST_F(gallery, PickedArtistIsKeptAcrossOpenings) {
  start(25);
  uint8_t last_key = 0;
  {
    scenario sc({down, down, esc});
    ASSERT_EQ(sc.run([&] { open_gallery(last_key); }), 0);
  }
  EXPECT_EQ(selected_artist, 3);
  scenario sc({esc});
  ASSERT_EQ(sc.run([&] { open_gallery(last_key); }), 0);
  ASSERT_EQ(sc.waits.size(), 1u);
  EXPECT_EQ(text_at(sc.waits[0], 10, 36, 41), "ToRQuE");
  EXPECT_EQ(attr_at(sc.waits[0], 36, 10), face);
  EXPECT_EQ(attr_at(sc.waits[0], 36, 8), line_attr);  // "Amber Fox"
}

TEST_F(gallery, UpAndDownWrapAround) {
  start(25);
  uint8_t last_key = 0;
  scenario sc({up, esc});
  ASSERT_EQ(sc.run([&] { open_gallery(last_key); }), 0);
  EXPECT_EQ(selected_artist, 10);
  scenario sc2({down, f1, "a", esc});
  ASSERT_EQ(sc2.run([&] { open_gallery(last_key); }), 0);
  EXPECT_EQ(selected_artist, 1);
  EXPECT_EQ(attr_at(sc2.waits[1], 36, 8), face);
}

TEST_F(gallery, SlidesMoveThePanelInTheCells) {
  for (int r : {25, 50}) {
    reset_viewer();
    start(r);
    // Distinct cells in the work area, so that every copied cell shows.
    for (int row = 5; row <= r - 4; ++row)
      for (int c = 1; c <= 80; ++c) {
        uint8_t* cell = &cell_buffer[((row - 1) * 80 + c - 1) * 2];
        cell[0] = static_cast<uint8_t>('A' + (c + row) % 26);
        cell[1] = static_cast<uint8_t>(1 + (c * 3 + row) % 15);
      }
    const screen_copy start_screen = current_screen();
    uint8_t last_key = 0;
    scenario sc({enter, esc, esc});
    screen_copy slid{};
    // Picker only, so the panel itself is not drawn over the pattern.
    ASSERT_EQ(sc.run([&] {
      const artist_record a = pick_artist(last_key);
      EXPECT_EQ(a.name.view(), "Amber Fox");
      slid = current_screen();
      list_artist_files(a);
      pick_artist(last_key);
    }),
              0);
    // Compare against the picture the picker drew on.
    const screen_copy& picked = sc.waits[0];
    for (int row = 5; row <= r - 4; ++row) {
      for (int c = 2; c <= 41; ++c) {
        EXPECT_EQ(char_at(slid, c, row), char_at(picked, c + 19, row))
            << c << "," << row;
        EXPECT_EQ(attr_at(slid, c, row), attr_at(picked, c + 19, row));
      }
      for (int c = 42; c <= 60; ++c) {
        EXPECT_EQ(char_at(slid, c, row), char_at(picked, 60, row));
        EXPECT_EQ(attr_at(slid, c, row), attr_at(picked, 60, row));
      }
      for (int c : {1, 61, 70, 80}) {
        EXPECT_EQ(char_at(slid, c, row), char_at(picked, c, row));
        EXPECT_EQ(attr_at(slid, c, row), attr_at(picked, c, row));
      }
    }
    // Back: the panel in 21..58 again, the columns it left blank, the file
    // panel's columns cleared.
    const screen_copy back_screen = sc.waits.back();
    for (int row = 5; row <= r - 4; ++row) {
      for (int c = 21; c <= 58; ++c) {
        EXPECT_EQ(char_at(back_screen, c, row), char_at(picked, c, row))
            << c << "," << row;
        EXPECT_EQ(attr_at(back_screen, c, row), attr_at(picked, c, row));
      }
      for (int c = 2; c <= 20; ++c) {
        EXPECT_EQ(char_at(back_screen, c, row), ' ');
        EXPECT_EQ(attr_at(back_screen, c, row), 0x0F);
      }
      for (int c = 59; c <= 79; ++c) {
        EXPECT_EQ(char_at(back_screen, c, row), ' ');
        EXPECT_EQ(attr_at(back_screen, c, row), 0x0F);
      }
      for (int c : {1, 80}) {
        EXPECT_EQ(char_at(back_screen, c, row), char_at(start_screen, c, row));
        EXPECT_EQ(attr_at(back_screen, c, row), attr_at(start_screen, c, row));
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
  std::vector<int> first_highlight;
  // Down twice on Amber Fox, back, Enter on Amber Fox again, Esc; then
  // Dune Walker.
  scenario sc({enter, down, down, esc, enter, esc, down, enter, esc, esc});
  std::vector<uint8_t> selected_at_wait;
  sc.at_wait = [&] { selected_at_wait.push_back(selected_file); };
  ASSERT_EQ(sc.run([&] { open_gallery(last_key); }), 0);
  // Waits: picker, list x3 (1, 2, 3), picker, list (1), picker, picker,
  // list (1), picker.
  ASSERT_EQ(sc.waits.size(), 10u);
  EXPECT_EQ(selected_at_wait[3], 3);
  EXPECT_EQ(selected_at_wait[5], 1);
  EXPECT_EQ(selected_at_wait[8], 1);
  const int top = 9;  // three files at 25 rows
  EXPECT_EQ(attr_at(sc.waits[3], 44, top + 4), face);
  EXPECT_EQ(attr_at(sc.waits[5], 44, top + 2), face);
  EXPECT_EQ(attr_at(sc.waits[5], 44, top + 4), line_attr);
  // One file: its panel is centred on its own.
  EXPECT_EQ(text_at(sc.waits[8], 12, 44, 51), "DW-A.QOR");
  EXPECT_EQ(text_at(sc.waits[8], 11, 44, 51), "        ");
}

TEST_F(gallery, NoAnsiFound) {
  for (int r : {25, 50}) {
    reset_viewer();
    start(r);
    art("DW-MOON.QOR", "");
    uint8_t last_key = 0;
    scenario sc({enter, " ", esc});
    ASSERT_EQ(sc.run([&] { open_gallery(last_key); }), 0);
    ASSERT_EQ(sc.waits.size(), 3u);
    const screen_copy& s = sc.waits[1];
    const int top = r == 25 ? 10 : 23;
    EXPECT_EQ(text_at(s, top + 2, 54, 66), "No ansi found");
    EXPECT_EQ(attr_at(s, 54, top + 2), line_attr);
    EXPECT_EQ(char_at(s, 42, top), 0xDB);
    EXPECT_EQ(char_at(s, 79, top + 4), 0xDB);
    EXPECT_EQ(char_at(s, 60, top + 4), 0xDC);
    EXPECT_EQ(char_at(s, 42, top - 1), ' ');
    EXPECT_EQ(char_at(s, 42, top + 5), ' ');
    // Back at the picker: the panel in its place, the right half clear.
    const screen_copy& p = sc.waits[2];
    EXPECT_EQ(text_at(p, r == 25 ? 8 : 20, 35, 43), "Amber Fox");
    for (int row = 5; row <= r - 4; ++row)
      EXPECT_EQ(text_at(p, row, 59, 79), std::string(21, ' '));
    expect_frame_untouched(p);
  }
}

TEST_F(gallery, AnArrowAtNoAnsiFoundReachesThePickerAsAPlainByte) {
  start(25);
  uint8_t last_key = 0;
  std::vector<uint8_t> key_at_wait;
  scenario sc({enter, down, esc});
  sc.at_wait = [&] { key_at_wait.push_back(last_key); };
  ASSERT_EQ(sc.run([&] { open_gallery(last_key); }), 0);
  // Picker, "No ansi found", picker again: the scan code was read there.
  ASSERT_EQ(sc.waits.size(), 3u);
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
  scenario sc({enter, enter, down, esc, esc});
  ASSERT_EQ(sc.run([&] { open_gallery(last_key); }), 0);
  // Picker, list, the file's end, list (after the scan code byte), picker.
  ASSERT_EQ(sc.waits.size(), 5u);
  const screen_copy& list = sc.waits[1];
  EXPECT_EQ(text_at(list, 12, 44, 53), "AF-ONE.QOR");
  EXPECT_EQ(text_at(list, 12, 59, 63), "First");
  EXPECT_EQ(text_at(list, 13, 59, 74), "<no description>");
  EXPECT_EQ(attr_at(list, 59, 12), face);
  EXPECT_EQ(attr_at(list, 59, 13), line_attr);
  // The file had the whole screen: the frame is gone while it shows.
  const screen_copy& shown = sc.waits[2];
  EXPECT_EQ(text_at(shown, 25, 1, 80), std::string(80, ' '));
  EXPECT_EQ(text_at(shown, 12, 40, 79), std::string(40, ' '));
  EXPECT_EQ(sc.waits[3], list);
  EXPECT_EQ(selected_file, 1);
}

TEST_F(gallery, ADirectoryNamedLikeArtIsReportedNotFoundWhenChosen) {
  start(25);
  fs::create_directory("AF-DIR.QOR");
  uint8_t last_key = 0;
  scenario sc({enter, enter, " ", esc, esc});
  EXPECT_EQ(sc.run([&] { open_gallery(last_key); }), 0);
  ASSERT_EQ(sc.waits.size(), 5u);
  EXPECT_EQ(text_at(sc.waits[2], 12, 30, 49), "AF-DIR.QOR not found");
  EXPECT_EQ(text_at(sc.waits[1], 12, 44, 53), "AF-DIR.QOR");
  // Nothing could be opened: the description column stays empty.
  EXPECT_EQ(text_at(sc.waits[1], 12, 56, 78), std::string(23, ' '));
}

struct panel_case {
  int rows, n, top, bottom;
};

struct panels : gallery, ::testing::WithParamInterface<panel_case> {};

TEST_P(panels, BevelledEdges) {
  const auto [r, n, top, bottom] = GetParam();
  start(r);
  draw_panel(42, n);
  const screen_copy s = current_screen();
  EXPECT_EQ(text_attr, face);
  const int lines = bottom - top - 3;
  const int edge = lines + 2;
  const int plain = edge > 7 ? edge - 7 : 0;
  const uint8_t ramp[7] = {0xB2, 0xB1, 0xB0, 0x20, 0xB0, 0xB1, 0xB2};

  // Top: 0xDB at both ends, 0xDF between, bright.
  EXPECT_EQ(char_at(s, 42, top), 0xDB);
  EXPECT_EQ(char_at(s, 79, top), 0xDB);
  for (int c = 43; c <= 78; ++c) EXPECT_EQ(char_at(s, c, top), 0xDF);
  for (int c = 42; c <= 79; ++c) EXPECT_EQ(attr_at(s, c, top), face);
  // Bottom: one dark run.
  EXPECT_EQ(char_at(s, 42, bottom), 0xDB);
  EXPECT_EQ(char_at(s, 79, bottom), 0xDB);
  for (int c = 43; c <= 78; ++c) EXPECT_EQ(char_at(s, c, bottom), 0xDC);
  for (int c = 42; c <= 79; ++c) EXPECT_EQ(attr_at(s, c, bottom), shadow);
  // Left side downwards, right side upwards.
  for (int i = 0; i < edge; ++i) {
    const int s_i = i - plain;
    const int lrow = top + 1 + i, rrow = bottom - 1 - i;
    if (s_i < 0) {
      EXPECT_EQ(char_at(s, 42, lrow), 0xDB);
      EXPECT_EQ(attr_at(s, 42, lrow), face);
      EXPECT_EQ(char_at(s, 79, rrow), 0xDB);
      EXPECT_EQ(attr_at(s, 79, rrow), shadow);
    } else {
      EXPECT_EQ(char_at(s, 42, lrow), ramp[s_i]) << lrow;
      EXPECT_EQ(attr_at(s, 42, lrow), s_i < 3 ? face : shadow) << lrow;
      EXPECT_EQ(char_at(s, 79, rrow), ramp[s_i]) << rrow;
      EXPECT_EQ(attr_at(s, 79, rrow), s_i < 3 ? shadow : face) << rrow;
    }
  }
  // The face.
  for (int row = top + 1; row < bottom; ++row)
    for (int c = 43; c <= 78; ++c) {
      EXPECT_EQ(char_at(s, c, row), ' ');
      EXPECT_EQ(attr_at(s, c, row), face);
    }
  // Nothing around it.
  for (int c = 42; c <= 79; ++c) {
    if (top > 5) {
      EXPECT_EQ(char_at(s, c, top - 1), ' ');
    }
    if (bottom < r - 4) {
      EXPECT_EQ(char_at(s, c, bottom + 1), ' ');
    }
  }
  EXPECT_EQ(char_at(s, 41, top + 1), ' ');
  EXPECT_EQ(char_at(s, 80, top + 1), ' ');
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
  screen_copy s = current_screen();
  EXPECT_EQ(text_at(s, 9, 42, 42) + text_at(s, 15, 42, 42),
            "\xB2\xB2");  // rows 9..15: the seven ramp characters
  EXPECT_EQ(char_at(s, 42, 12), ' ');
  start(25);
  draw_panel(42, 6);
  s = current_screen();
  EXPECT_EQ(char_at(s, 42, 9), 0xDB);
  EXPECT_EQ(char_at(s, 42, 10), 0xB2);
  EXPECT_EQ(char_at(s, 79, 16), 0xDB);
  EXPECT_EQ(char_at(s, 79, 15), 0xB2);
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
  scenario sc({enter, down, esc, esc});
  ASSERT_EQ(sc.run([&] { open_gallery(last_key); }), 0);
  ASSERT_EQ(sc.waits.size(), 4u);
  for (int w : {1, 2}) {
    const screen_copy& s = sc.waits[w];
    const int highlighted = (w - 1) % files + 1;  // Down wraps a single file
    for (int k = 1; k <= files; ++k) {
      const std::string name = "TT-" + two_digits(k) + ".QOR";
      const int row = top + 1 + k;
      EXPECT_EQ(text_at(s, row, 44, 52), name);
      const std::string d = "Piece " + std::to_string(k);
      EXPECT_EQ(text_at(s, row, 59, 58 + static_cast<int>(d.size())), d);
      EXPECT_EQ(attr_at(s, 44, row), k == highlighted ? face : line_attr);
      EXPECT_EQ(attr_at(s, 59, row), k == highlighted ? face : line_attr);
    }
    EXPECT_EQ(char_at(s, 42, top), 0xDB);
    EXPECT_EQ(char_at(s, 42, top + files + 3), 0xDB);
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
  scenario sc(keys);
  std::vector<uint8_t> selected;
  sc.at_wait = [&] { selected.push_back(selected_file); };
  ASSERT_EQ(sc.run([&] { open_gallery(last_key); }), 0);
  EXPECT_EQ(file_count, 21);
  EXPECT_EQ(listed_files().back(), "GK-21.QOR");
  // Picker, list at files 1..21, 1 again (wrapped), 21 (wrapped back),
  // picker.
  ASSERT_EQ(sc.waits.size(), 25u);
  for (std::size_t w = 1; w + 1 < sc.waits.size(); ++w) {
    const screen_copy& s = sc.waits[w];
    expect_frame_untouched(s);
    // The panel: rows 5 to 21, thirteen lines on rows 7 to 19.
    EXPECT_EQ(char_at(s, 42, 5), 0xDB);
    EXPECT_EQ(char_at(s, 42, 21), 0xDB);
    EXPECT_EQ(char_at(s, 60, 21), 0xDC);
    // The highlighted file is on screen, highlighted, and only it.
    const std::string name = "GK-" + two_digits(selected[w]) + ".QOR";
    int highlighted = 0;
    for (int row = 7; row <= 19; ++row) {
      if (attr_at(s, 44, row) != face) continue;
      ++highlighted;
      EXPECT_EQ(text_at(s, row, 44, 52), name) << "wait " << w;
    }
    EXPECT_EQ(highlighted, 1) << "wait " << w;
    // Descriptions stay inside the panel's face.
    for (int row = 6; row <= 20; ++row) {
      EXPECT_EQ(text_at(s, row, 1, 41), text_at(sc.waits[1], row, 1, 41));
      EXPECT_EQ(char_at(s, 79, row), char_at(sc.waits[1], 79, row));
    }
  }
  EXPECT_EQ(selected[21], 21);
  EXPECT_EQ(selected[22], 1);
  EXPECT_EQ(selected[23], 21);
  // Rows 7..19 show files 9..21 once the last one was reached.
  EXPECT_EQ(text_at(sc.waits[21], 7, 44, 52), "GK-09.QOR");
  EXPECT_EQ(text_at(sc.waits[21], 19, 44, 52), "GK-21.QOR");
  EXPECT_EQ(text_at(sc.waits[21], 19, 59, 78), "Piece 21************");
  EXPECT_EQ(text_at(sc.waits[22], 7, 44, 52), "GK-01.QOR");
  // Closed: the menu screen is intact, the right half clear.
  const screen_copy& p = sc.waits.back();
  expect_frame_untouched(p);
  for (int row = 5; row <= 21; ++row)
    EXPECT_EQ(text_at(p, row, 59, 79), std::string(21, ' '));
}

}  // namespace

namespace {

TEST_F(gallery, FromTheMenuBarAndBack) {
  reset_viewer();
  art("AF-X.QOR", hidden + "Ex" + back);
  // Intro, Right to "ANSi Viewer", Enter: the picker. Enter on Amber Fox,
  // Enter on the file, a key after it, Esc back to the picker, Right out
  // of the gallery; then Esc and y end the program.
  scenario sc({" ", right, enter, enter, enter, " ", esc, right, esc, "y"});
  ASSERT_EQ(sc.run(start_viewer), 0);
  ASSERT_EQ(sc.waits.size(), 10u);
  EXPECT_EQ(text_at(sc.waits[3], 8, 35, 43), "Amber Fox");
  EXPECT_EQ(text_at(sc.waits[4], 12, 44, 51), "AF-X.QOR");
  EXPECT_EQ(text_at(sc.waits[4], 12, 59, 60), "Ex");
  EXPECT_EQ(sc.waits[6], sc.waits[4]);
  // Right left the gallery for the next menu, selected and not opened,
  // over an empty work area.
  const screen_copy& after = sc.waits[8];
  EXPECT_EQ(attr_at(after, 54, 2), 0x7F);  // "Options" selected
  EXPECT_EQ(attr_at(after, 29, 2), 0x70);  // "ANSi Viewer" idle
  for (int row = 5; row <= 21; ++row)
    for (int c = 1; c <= 80; ++c) {
      ASSERT_EQ(char_at(after, c, row), ' ') << c << "," << row;
      ASSERT_EQ(attr_at(after, c, row), 0x0F) << c << "," << row;
    }
}

}  // namespace
