// The framed, paged view of the pack's three documents.
#include "viewer/documents.h"

#include <dirent.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "console/screen.h"
#include "doc_footer_image.h"
#include "doc_header_image.h"
#include "support/cells.h"
#include "support/scenario.h"
#include "support/screen_expect.h"
#include "support/temp_dir.h"
#include "viewer/startup.h"

namespace {

int open_descriptors() {
  int n = 0;
  if (DIR* d = opendir("/proc/self/fd")) {
    while (readdir(d)) ++n;
    closedir(d);
  }
  return n;
}

// "Line 07" for 7.
std::string line_text(int i) {
  return "Line " + std::string(i < 10 ? "0" : "") + std::to_string(i);
}

// "Line 01\r\n" ... : numbered lines, so a page shows which ones it holds.
std::string numbered_lines(int count) {
  std::string s;
  for (int i = 1; i <= count; ++i) s += line_text(i) + "\r\n";
  return s;
}

struct documents : ::testing::Test {
  temp_dir dir;
  void SetUp() override { reset_console(); }
  void start(int rows) {
    set_text_mode(rows);
    fill_with_pattern();
  }
};

TEST(DocumentImages, SizesAndFixedCells) {
  ASSERT_EQ(doc_header_image_size, 640u);
  ASSERT_EQ(doc_footer_image_size, 480u);
  const screen_view s{doc_header_image};
  EXPECT_EQ(s.text_at(6, 2, 8), "QOR-1193");
  EXPECT_EQ(s.text_at(67, 2, 8), "QOR-1193");
  EXPECT_EQ(s.text_at(34, 3, 13), "November 1993");
  // The group's name fills the middle box's centre, columns 31 to 50.
  EXPECT_EQ(s.text_at(31, 2, 20), "Quality Of Rendition");
  EXPECT_EQ(s.text_at(22, 2, 9), std::string(9, ' '));
  EXPECT_EQ(s.text_at(51, 2, 9), std::string(9, ' '));
  for (int c = 6; c <= 13; ++c) EXPECT_EQ(s.attr_at(c, 2), 0x0F);
  for (int c = 34; c <= 46; ++c) EXPECT_EQ(s.attr_at(c, 3), 0x0F);

  struct cell {
    int column, row;
    uint8_t ch;
  };
  const cell box[] = {
      {1, 1, 0xDA},  {19, 1, 0xBF}, {20, 1, ' '},  {21, 1, 0xDA}, {60, 1, 0xBF},
      {61, 1, ' '},  {62, 1, 0xDA}, {80, 1, 0xBF}, {2, 1, 0xC4},  {1, 2, 0xB3},
      {19, 2, 0xB3}, {21, 2, 0xB3}, {60, 2, 0xB3}, {62, 2, 0xB3}, {80, 2, 0xB3},
      {1, 3, 0xC0},  {2, 3, 0xC2},  {3, 3, 0xC4},  {18, 3, 0xC4}, {19, 3, 0xD9},
      {21, 3, 0xB3}, {60, 3, 0xB3}, {62, 3, 0xC0}, {78, 3, 0xC4}, {79, 3, 0xC2},
      {80, 3, 0xD9}, {1, 4, ' '},   {2, 4, 0xC0},  {3, 4, 0xC4},  {20, 4, 0xC4},
      {21, 4, 0xC1}, {60, 4, 0xC1}, {61, 4, 0xC4}, {79, 4, 0xD9}, {80, 4, ' '},
  };
  for (const cell& b : box)
    EXPECT_EQ(s.char_at(b.column, b.row), b.ch)
        << "column " << b.column << " row " << b.row;
  // Lines shade from bright white on the left to dark grey on the right.
  EXPECT_EQ(s.attr_at(1, 1), 0x0F);
  EXPECT_EQ(s.attr_at(19, 1), 0x08);
  EXPECT_EQ(s.attr_at(21, 1), 0x0F);
  EXPECT_EQ(s.attr_at(60, 1), 0x08);
  EXPECT_EQ(s.attr_at(2, 4), 0x0F);
  EXPECT_EQ(s.attr_at(79, 4), 0x08);
  for (int row = 1; row <= 4; ++row)
    for (int c = 1; c <= 80; ++c) {
      const uint8_t a = s.attr_at(c, row);
      EXPECT_TRUE(a == 0x0F || a == 0x0B || a == 0x03 || a == 0x08);
    }
  // Along the bottom line the colour only ever darkens.
  const uint8_t order[] = {0x0F, 0x0B, 0x03, 0x08};
  int step = 0;
  for (int c = 2; c <= 79; ++c) {
    while (step < 4 && order[step] != s.attr_at(c, 4)) ++step;
    EXPECT_LT(step, 4) << "column " << c;
  }
  EXPECT_EQ(step, 3);

  const screen_view f{doc_footer_image};
  EXPECT_EQ(f.char_at(1, 1), ' ');
  EXPECT_EQ(f.char_at(2, 1), 0xDA);
  EXPECT_EQ(f.char_at(40, 1), 0xC4);
  EXPECT_EQ(f.char_at(79, 1), 0xBF);
  EXPECT_EQ(f.char_at(80, 1), ' ');
  EXPECT_EQ(f.char_at(2, 2), 0xB3);
  EXPECT_EQ(f.text_at(3, 2, 76), std::string(76, ' '));
  EXPECT_EQ(f.char_at(79, 2), 0xB3);
  EXPECT_EQ(f.char_at(2, 3), 0xC0);
  EXPECT_EQ(f.char_at(79, 3), 0xD9);
  EXPECT_EQ(f.attr_at(2, 1), 0x0F);
  EXPECT_EQ(f.attr_at(79, 3), 0x08);
}

struct frame_case {
  void (*show)();
  const char* file;
  const char* title;
  int title_column;
  int rows;
};

struct documents_frame : documents,
                         ::testing::WithParamInterface<frame_case> {};

TEST_P(documents_frame, HeaderFooterAndTitle) {
  const frame_case& p = GetParam();
  start(p.rows);
  temp_dir::write(p.file, "Hello\r\n");
  scenario sc(handed_over{{" "}});
  ASSERT_EQ(sc.run(p.show), 0);
  ASSERT_EQ(sc.waits().size(), 1u);
  const screen_copy s = sc.waits()[0];
  const int r = p.rows;
  EXPECT_EQ(std::memcmp(s.cells.data(), doc_header_image, 640), 0);
  const screen_view footer{doc_footer_image};
  for (int row = 1; row <= 3; ++row)
    for (int c = 1; c <= 80; ++c) {
      if (row == 2 && c > 2 && c < 79) continue;  // the title row's inside
      EXPECT_EQ(s.char_at(c, r - 3 + row), footer.char_at(c, row))
          << "row " << r - 3 + row;
      EXPECT_EQ(s.attr_at(c, r - 3 + row), footer.attr_at(c, row));
    }
  // The title in bright white, centred in the row's inside.
  const std::string title = p.title;
  const int before = p.title_column - 3;
  const int after = 76 - before - static_cast<int>(title.size());
  EXPECT_TRUE(shows(
      s,
      {.column = 3,
       .row = r - 1,
       .glyphs = {std::string(before, ' ') + title + std::string(after, ' ')},
       .attrs = {std::string(before, ' ') + std::string(title.size(), 'W')},
       .keys = {{'W', 0x0F}}}));
  // The document starts at the window's top-left, row 5.
  EXPECT_EQ(s.text_at(1, 5, 5), "Hello");
  for (int row = 6; row <= r - 3; ++row)
    EXPECT_EQ(s.text_at(1, row, 80), std::string(80, ' ')) << row;
}

INSTANTIATE_TEST_SUITE_P(
    EachDocument, documents_frame,
    ::testing::Values(
        frame_case{show_news, "QOR-1193.NFO", "Current QOR News & Information",
                   25, 25},
        frame_case{show_member_list, "QOR-1193.MEM", "QOR Member List", 32, 25},
        frame_case{show_sites, "QOR-1193.SIT", "QOR Distribution Sites", 29,
                   25},
        frame_case{show_news, "QOR-1193.NFO", "Current QOR News & Information",
                   25, 50},
        frame_case{show_member_list, "QOR-1193.MEM", "QOR Member List", 32, 50},
        frame_case{show_sites, "QOR-1193.SIT", "QOR Distribution Sites", 29,
                   50}));

struct not_found_case {
  int rows;
  const char* name;
  const char* shown;
  int column;
};

struct documents_not_found : documents,
                             ::testing::WithParamInterface<not_found_case> {};

TEST_P(documents_not_found, NameAndNotFoundInTheMiddle) {
  const not_found_case& p = GetParam();
  start(p.rows);
  const screen_copy before = screen_copy::now();
  scenario sc(handed_over{{" "}});
  ASSERT_EQ(sc.run([&] { show_document(p.name, "Some Title"); }), 0);
  ASSERT_EQ(sc.waits().size(), 1u);
  const screen_copy s = sc.waits()[0];
  // The whole row: the name and "not found" in bright white, centred.
  const std::string shown = std::string(p.shown) + " not found";
  const int left = p.column - 1;
  const int right = 80 - left - static_cast<int>(shown.size());
  EXPECT_TRUE(shows(
      s, {.column = 1,
          .row = p.rows / 2,
          .glyphs = {std::string(left, ' ') + shown + std::string(right, ' ')},
          .attrs = {std::string(left, ' ') + std::string(shown.size(), 'W')},
          .keys = {{'W', 0x0F}}}));
  EXPECT_EQ(std::memcmp(s.cells.data(), doc_header_image, 640), 0);
  // No title in the footer.
  EXPECT_EQ(s.text_at(3, p.rows - 1, 76), std::string(76, ' '));
  EXPECT_EQ(screen_copy::now(), before);
}

INSTANTIATE_TEST_SUITE_P(
    MissingFiles, documents_not_found,
    ::testing::Values(not_found_case{25, "QOR-1193.NFO", "QOR-1193.NFO", 29},
                      not_found_case{50, "QOR-1193.NFO", "QOR-1193.NFO", 29},
                      // Shown upper-cased; centred on its own length.
                      not_found_case{25, "news.txt", "NEWS.TXT", 31},
                      not_found_case{50, "a.b", "A.B", 33}));

TEST_F(documents, ADirectoryIsNotADocument) {
  start(25);
  std::filesystem::create_directory("QOR-1193.SIT");
  scenario sc(handed_over{{" "}});
  ASSERT_EQ(sc.run(show_sites), 0);
  ASSERT_EQ(sc.waits().size(), 1u);
  EXPECT_EQ(sc.waits()[0].text_at(29, 12, 22), "QOR-1193.SIT not found");
}

struct paging_case {
  int rows;
  int per_page;
};

struct documents_paging : documents,
                          ::testing::WithParamInterface<paging_case> {};

TEST_P(documents_paging, StopsAfterEachWindowOfText) {
  const auto [rows, per_page] = GetParam();
  start(rows);
  const screen_copy before = screen_copy::now();
  const int lines = per_page * 2 + 5;
  temp_dir::write("QOR-1193.MEM", numbered_lines(lines));
  scenario sc(handed_over{{" ", " ", " "}});
  ASSERT_EQ(sc.run(show_member_list), 0);
  // Two page stops and the wait at the end.
  ASSERT_EQ(sc.waits().size(), 3u);
  for (int page = 0; page < 3; ++page) {
    const screen_copy s = sc.waits()[page];
    const int first = page * per_page + 1;
    const int shown = page < 2 ? per_page : lines - 2 * per_page;
    for (int i = 0; i < shown; ++i) {
      const std::string line = line_text(first + i);
      EXPECT_EQ(s.text_at(1, 5 + i, 7), line) << "page " << page;
    }
    for (int row = 5 + shown; row <= rows - 3; ++row)
      EXPECT_EQ(s.text_at(1, row, 80), std::string(80, ' '))
          << "page " << page << " row " << row;
    EXPECT_EQ(std::memcmp(s.cells.data(), doc_header_image, 640), 0);
  }
  EXPECT_EQ(screen_copy::now(), before);
  EXPECT_EQ(console.win_top, 1);
  EXPECT_EQ(console.win_bottom, rows);
  EXPECT_EQ(console.win_left, 1);
  EXPECT_EQ(console.win_right, 80);
}

INSTANTIATE_TEST_SUITE_P(BothModes, documents_paging,
                         ::testing::Values(paging_case{25, 17},
                                           paging_case{50, 42}));

TEST_F(documents, EscAbandonsTheRest) {
  start(25);
  const screen_copy before = screen_copy::now();
  temp_dir::write("QOR-1193.NFO", numbered_lines(60));
  // A key at the first page stop, then Esc while the second page is drawn.
  scenario sc(handed_over{{std::string(" \x1b"), " "}});
  ASSERT_EQ(sc.run(show_news), 0);
  ASSERT_EQ(sc.waits().size(), 2u);
  const screen_copy last = sc.waits()[1];
  EXPECT_EQ(last.text_at(1, 5, 3), "L  ");
  for (int row = 6; row <= 22; ++row)
    EXPECT_EQ(last.text_at(1, row, 80), std::string(80, ' '));
  EXPECT_EQ(screen_copy::now(), before);
}

TEST_F(documents, AWindowLeftByEraseIsReplacedWhenTheViewEnds) {
  start(50);
  // ESC[0J leaves the output window at rows 1-25; the view still ends on
  // the whole screen.
  temp_dir::write("QOR-1193.NFO", "Top\r\n\x1b[0JAfter\r\n");
  scenario sc(handed_over{{" "}});
  ASSERT_EQ(sc.run(show_news), 0);
  EXPECT_EQ(console.win_top, 1);
  EXPECT_EQ(console.win_bottom, 50);
}

TEST_F(documents, AShorterWindowLaysTheViewOutInIt) {
  start(50);
  const screen_copy before = screen_copy::now();
  // As an art file with ESC[0J leaves a 50-row screen: rows 1 to 25.
  set_window(1, 1, 80, 25);
  temp_dir::write("QOR-1193.SIT", "Sites\r\n");
  scenario sc(handed_over{{" "}});
  ASSERT_EQ(sc.run(show_sites), 0);
  ASSERT_EQ(sc.waits().size(), 1u);
  const screen_copy s = sc.waits()[0];
  EXPECT_EQ(s.text_at(29, 24, 22), "QOR Distribution Sites");
  EXPECT_EQ(s.char_at(2, 23), 0xDA);
  EXPECT_EQ(s.char_at(2, 25), 0xC0);
  EXPECT_EQ(s.text_at(1, 5, 5), "Sites");
  // Only the window is cleared: the rows below keep what they showed.
  for (int row = 26; row <= 50; ++row)
    EXPECT_EQ(s.text_at(1, row, 80), before.text_at(1, row, 80)) << row;
  EXPECT_EQ(console.win_bottom, 25);
  EXPECT_EQ(screen_copy::now(), before);
}

TEST_F(documents, EachDocumentCanBeViewedAgainAndAgain) {
  start(25);
  temp_dir::write("QOR-1193.NFO", "News\r\n");
  temp_dir::write("QOR-1193.MEM", "Members\r\n");
  // The sites file is missing: the not-found path must not leak either.
  const int fds = open_descriptors();
  for (int round = 0; round < 30; ++round) {
    for (void (*show)() : {show_news, show_member_list, show_sites}) {
      fill_with_pattern();
      const screen_copy before = screen_copy::now();
      scenario sc(handed_over{{" "}});
      ASSERT_EQ(sc.run(show), 0);
      ASSERT_EQ(sc.waits().size(), 1u);
      EXPECT_EQ(screen_copy::now(), before);
    }
  }
  EXPECT_EQ(open_descriptors(), fds);
  scenario sc(handed_over{{" "}});
  ASSERT_EQ(sc.run(show_member_list), 0);
  EXPECT_EQ(sc.waits()[0].text_at(1, 5, 7), "Members");
  EXPECT_EQ(sc.waits()[0].text_at(32, 24, 15), "QOR Member List");
}

}  // namespace

namespace {

TEST_F(documents, FromTheInformationMenuAndBackToIt) {
  temp_dir::write("QOR-1193.MEM", numbered_lines(3));
  // Intro, open Information, Down to "View Member list", Enter; a key ends
  // the document; Esc closes the box, Esc asks to exit, y ends.
  scenario sc(handed_over{{" ", keys::enter, keys::down, keys::enter, " ",
                           keys::esc, keys::esc, "y"}});
  ASSERT_EQ(sc.run(start_viewer), 0);
  ASSERT_EQ(sc.waits().size(), 8u);
  const screen_copy menu = sc.waits()[3];
  const screen_copy shown = sc.waits()[4];
  EXPECT_EQ(shown.text_at(32, 24, 15), "QOR Member List");
  EXPECT_EQ(shown.text_at(1, 7, 7), "Line 03");
  // The box is still open with the same line highlighted.
  EXPECT_EQ(sc.waits()[5], menu);
  EXPECT_EQ(menu.text_at(31, 15, 16), "View Member list");
  EXPECT_EQ(menu.attr_at(31, 15), 0x7F);
}

}  // namespace
