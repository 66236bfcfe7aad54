// qorview as a reader meets it, in a real terminal: the intro, every menu,
// the three documents with their page stops, the gallery, the row toggle
// saved and honoured by the next start, help, and both ways to say yes.
#include <filesystem>
#include <string>

#include "program_e2e.h"

namespace {

// Numbered lines for a document whose page stops are easy to see.
std::string numbered_lines(const std::string& word, int count) {
  std::string s;
  for (int i = 1; i <= count; ++i) {
    char line[32];
    std::snprintf(line, sizeof line, "%s LINE %02d\r\n", word.c_str(), i);
    s += line;
  }
  return s;
}

// An art file of our own: a hidden description, then text in known colours
// on the second row.
const std::string test_art =
    "\x1b[0;30;40mTest art\x1b[250D\r\n\x1b[1;33;44mHELLO ART\x1b[0m\r\n";

class QorviewJourney : public ProgramE2E {
 protected:
  // R: the bottom row of the menu screen.
  int R = 25;

  void pass_intro() {
    // The rules of the intro's middle band, grey once the fade is done.
    const int top = 1 + (R - 25) / 2;
    ASSERT_TRUE(wait_attr_at(79, top + 10, 0x07)) << term().screen_text();
    const pane_screen s = screen();
    for (int row : {top + 10, top + 12, top + 14})
      EXPECT_EQ(s.text(79, row, 1), "\u2500") << row;
    // The group's name, letter-spaced, between the rules.
    EXPECT_NE(s.text(34, top + 11, 1), " ");
    EXPECT_NE(s.text(72, top + 11, 1), " ");
    EXPECT_EQ(s.text(35, top + 11, 1), " ");
    EXPECT_FALSE(term().cursor_visible());
    if (R == 50) {
      EXPECT_TRUE(s.blank(1, 1, 80, 12));
      EXPECT_TRUE(s.blank(1, 38, 80, 50));
    }
    keys({"Space"});
    ASSERT_TRUE(wait_text_at(36, R - 1, "Press F1")) << term().screen_text();
    expect_menu_screen("Information");
  }

  // The menu screen with one menu selected and the work area empty.
  void expect_menu_screen(const std::string& selected) {
    ASSERT_TRUE(wait_screen([&](const pane_screen& s) {
      return s.attr(selected == "Information"   ? 4
                    : selected == "ANSi Viewer" ? 29
                    : selected == "Options"     ? 54
                                                : 74,
                    2) == 0x7F;
    })) << term().screen_text();
    const pane_screen s = screen();
    const struct {
      int column;
      const char* title;
    } titles[] = {
        {4, "Information"}, {29, "ANSi Viewer"}, {54, "Options"}, {74, "Exit"}};
    for (const auto& t : titles) {
      const int len = static_cast<int>(std::string(t.title).size());
      EXPECT_EQ(s.text(t.column, 2, len), t.title);
      EXPECT_EQ(s.attr(t.column, 2), t.title == selected ? 0x7F : 0x70)
          << t.title;
    }
    EXPECT_EQ(s.text(36, R - 1, 8), "Press F1");
    EXPECT_EQ(s.attr(36, R - 1), 0x70);
    EXPECT_EQ(s.text(80, R, 1), "\u2588");
    EXPECT_EQ(s.attr(80, R), 0x07);
    EXPECT_EQ(s.text(1, 4, 80), repeat("\u2580", 80));
    EXPECT_EQ(s.attr(1, 4), 0x08);
    EXPECT_EQ(s.text(1, R - 3, 80), repeat("\u2584", 80));
    EXPECT_TRUE(s.blank(1, 5, 80, R - 4)) << selected << "\n"
                                          << term().screen_with_colours();
    if (R == 25) {
      EXPECT_EQ(s.row_text(26), "");
    }
  }

  // The Information box open with one item highlighted.
  void expect_information_box(int item) {
    const int top = (R - 9 - 6) / 2 + 5;
    const struct {
      int column;
      const char* line;
    } lines[] = {{32, "View Info file"},
                 {31, "View Member list"},
                 {28, "List Distribution Sites"}};
    ASSERT_TRUE(wait_attr_at(lines[item - 4].column, top + item, 0x7F))
        << term().screen_text();
    const pane_screen s = screen();
    EXPECT_EQ(s.text(34, top + 1, 11), "Information");
    for (int i = 4; i <= 6; ++i) {
      const auto& l = lines[i - 4];
      EXPECT_EQ(s.text(l.column, top + i,
                       static_cast<int>(std::string(l.line).size())),
                l.line);
      EXPECT_EQ(s.attr(l.column, top + i), i == item ? 0x7F : 0x70);
    }
  }

  // Opens the document of the highlighted item and pages to its end: each
  // key shows the next page, the last one brings the menu back.
  void page_through(const std::string& title, int title_column, int item) {
    keys({"Enter"});
    ASSERT_TRUE(wait_text_at(title_column, R - 1, title))
        << term().screen_text();
    EXPECT_EQ(screen().attr(title_column, R - 1), 0x0F);
    EXPECT_EQ(screen().text(6, 2, 8), "QOR-1193");
    for (int page = 0; page < 20; ++page) {
      const std::string before = term().screen_text();
      keys({"Enter"});
      if (!term().wait_until([&] { return term().screen_text() != before; }))
        break;
      if (screen().text(36, R - 1, 8) == "Press F1") break;
    }
    expect_information_box(item);
  }

  // The fixture document's pages: 'per_page' lines each.
  void expect_pages(int lines, int per_page) {
    keys({"Enter"});
    for (int first = 1; first <= lines; first += per_page) {
      char want[32];
      std::snprintf(want, sizeof want, "NEWS LINE %02d", first);
      ASSERT_TRUE(wait_text_at(1, 5, want)) << term().screen_text();
      const int last = std::min(lines, first + per_page - 1);
      std::snprintf(want, sizeof want, "NEWS LINE %02d", last);
      // The last line of the page is there and the rest of the window is
      // blank: the page waits.
      ASSERT_TRUE(wait_text_at(1, 5 + last - first, want))
          << term().screen_text();
      const pane_screen s = screen();
      EXPECT_TRUE(s.blank(1, 5 + last - first + 1, 80, R - 3))
          << term().screen_text();
      EXPECT_EQ(s.text(25, R - 1, 30), "Current QOR News & Information");
      keys({"Enter"});
    }
    expect_information_box(4);
  }

  void open_options() {
    keys({"Enter"});
    const int top = (R - 9 - 9) / 2 + 5;
    ASSERT_TRUE(wait_attr_at(31, top + 4, 0x7F)) << term().screen_text();
    const pane_screen s = screen();
    EXPECT_EQ(s.text(31, top + 4, 17), "Toggle 25/50 mode");
    EXPECT_EQ(s.text(33, top + 9, 12), "Save Options");
    EXPECT_EQ(s.attr(33, top + 9), 0x70);
  }

  // Esc, the Exit box, the answer row: "no" chosen.
  void ask_exit() {
    escape();
    const int row = R == 50 ? 26 : 13;
    ASSERT_TRUE(wait_text_at(28, row, "Are you sure? (yes/no)"))
        << term().screen_text();
    ASSERT_TRUE(wait_attr_at(47, row, 0x7F));
    EXPECT_EQ(screen().attr(43, row), 0x70);
  }
};

TEST_F(QorviewJourney, EveryMenuDocumentsGalleryHelpAndExitByY) {
  write_file("QOR-1193.NFO", numbered_lines("NEWS", 40));
  write_file("AF-TEST.QOR", test_art);
  start(qorview_path);
  pass_intro();

  // Information: the box, each document, page stops of 17 lines.
  keys({"Down"});
  expect_information_box(4);
  expect_pages(40, 17);
  keys({"Down"});
  expect_information_box(5);
  page_through("QOR Member List", 32, 5);
  keys({"Down"});
  expect_information_box(6);
  page_through("QOR Distribution Sites", 29, 6);
  keys({"Down"});  // wraps to the first item
  expect_information_box(4);
  escape();
  expect_menu_screen("Information");

  // ANSi Viewer: the picker, an artist with files, a file drawn and left.
  keys({"Right"});
  expect_menu_screen("ANSi Viewer");
  keys({"Enter"});
  ASSERT_TRUE(wait_text_at(35, 8, "Amber Fox")) << term().screen_text();
  EXPECT_EQ(screen().attr(35, 8), 0x7F);
  EXPECT_EQ(screen().text(34, 12, 10), "Iron Gauge");
  EXPECT_EQ(screen().attr(34, 12), 0x70);
  keys({"Enter"});
  // Three files: rows 11 to 13, each with the description from its file.
  ASSERT_TRUE(wait_text_at(44, 11, "AF-CITY.QOR")) << term().screen_text();
  {
    const pane_screen s = screen();
    EXPECT_EQ(s.attr(44, 11), 0x7F);
    EXPECT_EQ(s.text(59, 11, 13), "City at Night");
    EXPECT_EQ(s.text(44, 12, 10), "AF-SUN.QOR");
    EXPECT_EQ(s.text(44, 13, 11), "AF-TEST.QOR");
    EXPECT_EQ(s.text(59, 13, 8), "Test art");
    EXPECT_EQ(s.attr(44, 13), 0x70);
    // The picker slid left: its names 19 columns further left.
    EXPECT_EQ(s.text(16, 8, 9), "Amber Fox");
  }
  keys({"Down", "Down"});
  ASSERT_TRUE(wait_attr_at(44, 13, 0x7F));
  keys({"Enter"});
  ASSERT_TRUE(wait_text_at(1, 2, "HELLO ART")) << term().screen_text();
  {
    const pane_screen s = screen();
    EXPECT_EQ(s.attr(1, 2), 0x1E);
    // The description and the rejected sequence: drawn, black on black.
    EXPECT_EQ(s.text(1, 1, 14), "Test art\u2190[250D");
    EXPECT_EQ(s.attr(1, 1), 0x00);
    EXPECT_EQ(s.row_text(3), "");
  }
  keys({"Space"});
  ASSERT_TRUE(wait_text_at(44, 13, "AF-TEST.QOR")) << term().screen_text();
  EXPECT_EQ(screen().attr(44, 13), 0x7F);
  escape();
  // An artist without files.
  ASSERT_TRUE(wait_text_at(35, 8, "Amber Fox"));
  keys({"Down", "Down", "Down", "Down"});
  ASSERT_TRUE(wait_attr_at(34, 12, 0x7F));
  keys({"Enter"});
  ASSERT_TRUE(wait_text_at(54, 12, "No ansi found")) << term().screen_text();
  EXPECT_EQ(screen().attr(54, 12), 0x70);
  keys({"Space"});
  ASSERT_TRUE(wait_text_at(34, 12, "Iron Gauge"));
  escape();
  expect_menu_screen("ANSi Viewer");

  // Options: items that do nothing, help over the open box.
  keys({"Right"});
  expect_menu_screen("Options");
  open_options();
  keys({"Down", "Enter"});  // Select MOD: nothing
  ASSERT_TRUE(wait_attr_at(34, 13, 0x7F));
  keys({"F1"});
  ASSERT_TRUE(wait_text_at(5, 1, "Hello there")) << term().screen_text();
  EXPECT_EQ(screen().attr(5, 1), 0x0F);
  keys({"Space"});
  ASSERT_TRUE(wait_attr_at(34, 13, 0x7F)) << term().screen_text();
  EXPECT_EQ(screen().text(34, 13, 10), "Select MOD");
  escape();
  expect_menu_screen("Options");

  // Exit: "no" first, then "y" whatever is chosen.
  keys({"Right"});
  expect_menu_screen("Exit");
  keys({"Enter"});
  ASSERT_TRUE(wait_text_at(28, 13, "Are you sure? (yes/no)"));
  keys({"n"});
  expect_menu_screen("Exit");
  ask_exit();
  keys({"y"});
  expect_restored(0);
  EXPECT_FALSE(std::filesystem::exists(path("QORVIEW.CFG")))
      << "the file is only written by Save Options";
}

TEST_F(QorviewJourney, RowToggleSavedAndHonouredAndExitByEnterOnYes) {
  write_file("QOR-1193.NFO", numbered_lines("NEWS", 99));
  run_options fifty;
  fifty.rows = 50;
  start(qorview_path, fifty);
  pass_intro();
  keys({"Right", "Right"});
  expect_menu_screen("Options");
  open_options();
  keys({"Enter"});  // 50 rows
  R = 50;
  ASSERT_TRUE(wait_text_at(36, 49, "Press F1")) << term().screen_text();
  ASSERT_TRUE(wait_attr_at(31, 25, 0x7F)) << term().screen_text();
  EXPECT_EQ(screen().text(31, 25, 17), "Toggle 25/50 mode");
  // Help in 50 rows: its 25 rows, the rest blank, then the same screen.
  keys({"F1"});
  ASSERT_TRUE(wait_text_at(5, 1, "Hello there")) << term().screen_text();
  EXPECT_TRUE(screen().blank(1, 26, 80, 50));
  keys({"Space"});
  ASSERT_TRUE(wait_attr_at(31, 25, 0x7F)) << term().screen_text();
  EXPECT_EQ(screen().text(36, 49, 8), "Press F1");
  keys({"Up", "Enter"});  // Save Options
  ASSERT_TRUE(wait_attr_at(33, 30, 0x7F));
  ASSERT_TRUE(term().wait_until([&] {
    return read_file("QORVIEW.CFG") == "LINES=50\r\n";
  })) << read_file("QORVIEW.CFG");
  escape();
  expect_menu_screen("Options");
  ask_exit();
  keys({"Right"});
  ASSERT_TRUE(wait_attr_at(43, 26, 0x7F));
  EXPECT_EQ(screen().attr(47, 26), 0x70);
  keys({"Enter"});
  expect_restored(0);

  // The next start comes up in 50 rows: intro in the middle, pages of 42.
  start(qorview_path, fifty);
  pass_intro();
  keys({"Enter"});
  expect_information_box(4);
  expect_pages(99, 42);
  // The gallery in 50 rows.
  escape();
  keys({"Right", "Enter"});
  ASSERT_TRUE(wait_text_at(35, 20, "Amber Fox")) << term().screen_text();
  keys({"Up"});  // wraps to the tenth
  ASSERT_TRUE(wait_attr_at(37, 29, 0x7F)) << term().screen_text();
  EXPECT_EQ(screen().text(37, 29, 5), "Gecko");
  keys({"Enter"});
  // One file: its panel centred, rows 23 to 27.
  ASSERT_TRUE(wait_text_at(44, 25, "GK-GECKO.QOR")) << term().screen_text();
  escape();
  escape();
  expect_menu_screen("ANSi Viewer");
  ask_exit();
  keys({"Y"});
  expect_restored(0);
}

}  // namespace
