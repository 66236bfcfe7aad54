// qorart view on the test host: the picture, status line and boxes on the
// cell layer as the user sees them at every key, for a table of key
// cases: scroll limits, pages, the wheel, files in turn with a failed one
// among them, help, the info box, scrolling on its own, fewer rows seen.
#include "art/view/view.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "art/readings/art_file.h"
#include "console/cell_layer.h"
#include "console/keys.h"
#include "console/screen.h"
#include "support/scenario.h"
#include "support/temp_dir.h"

namespace {

// What the user saw at a key read: the layer's rows as text (glyph codes
// below 256 as their bytes) and how many rows the screen had.
struct seen_screen {
  std::vector<std::string> rows;
  int screen_rows = 0;
  bool layer = false;
  int font_height = 0;

  const std::string& status(int row) const { return rows[row - 1]; }
  // The picture's row shown on screen row 1, as "row NNNN" says it.
  std::string first_row() const { return rows[0].substr(0, 8); }
  bool shows(const std::string& text) const {
    for (const std::string& r : rows)
      if (r.find(text) != std::string::npos) return true;
    return false;
  }
};

seen_screen look() {
  seen_screen s;
  s.screen_rows = console.rows;
  s.layer = console.layer != nullptr;
  if (!console.layer) return s;
  s.font_height = console.layer->font.height;
  for (int y = 0; y < console.rows; ++y) {
    std::string row;
    for (int x = 0; x < 80; ++x)
      row.push_back(static_cast<char>(console.layer->cells[y * 80 + x].code));
    s.rows.push_back(row);
  }
  return s;
}

// The status line's text without its padding.
std::string trimmed(std::string s) {
  const auto first = s.find_first_not_of(' ');
  const auto last = s.find_last_not_of(' ');
  return first == std::string::npos ? "" : s.substr(first, last - first + 1);
}

// A picture of n rows "row 0001 ..." in the gallery's reading.
std::string rows_file(int n) {
  std::string bytes;
  char line[32];
  for (int i = 1; i <= n; ++i) {
    std::snprintf(line, sizeof line, "row %04d\r\n", i);
    bytes += line;
  }
  return bytes;
}

const std::string up = keys::up, down = keys::down;
const std::string page_up("\0\x49", 2), page_down("\0\x51", 2);
const std::string home("\0\x47", 2), end("\0\x4F", 2);
const std::string left = keys::left, right = keys::right;
const std::string shift_tab("\0\x0F", 2), f1 = keys::f1;
const std::string wheel_up("\0\xF1", 2), wheel_down("\0\xF2", 2);
const std::string rows_seen_key("\0\xF3", 2);

class View : public testing::Test {
 protected:
  void SetUp() override {
    reset_console();
    temp_dir::write("TALL.ANS", rows_file(100));
    temp_dir::write("SHORT.ANS", rows_file(10));
  }

  // Runs the view over files with the keys handed over one by one (q
  // after them); what was seen at each read.
  std::vector<seen_screen> run(const std::vector<std::string>& keys,
                               std::vector<std::string> files = {"TALL.ANS"},
                               int rows = 25, int rows_shown = 0) {
    std::vector<std::string> handed = keys;
    handed.push_back("q");
    scenario sc(handed_over{handed});
    sc.host().rows_shown = rows_shown;
    std::vector<seen_screen> seen;
    sc.at_read = [&](std::size_t) { seen.push_back(look()); };
    view_request r;
    r.rows = rows;
    r.files = std::move(files);
    status = sc.run([&] { view_files(r, failed); });
    events_after = sc.host().events_asked;
    delays = sc.host().delays;
    // An extended key is read as two bytes: the screen is the one at the
    // first.
    std::vector<seen_screen> at_keys;
    std::size_t read = 0;
    for (const std::string& k : handed) {
      if (read < seen.size()) at_keys.push_back(seen[read]);
      read += k.size();
    }
    return at_keys;
  }

  temp_dir dir;
  std::vector<std::string> failed;
  int status = -1;
  unsigned events_after = 99;
  std::vector<unsigned> delays;
};

struct scroll_case {
  const char* name;
  std::vector<std::string> keys;
  std::string first_row;  // on screen row 1 after the keys
  std::string rows;       // as the status line says them
};

const scroll_case scroll_cases[] = {
    {"the top at first", {}, "row 0001", "rows 1-24 of 100"},
    {"down a row", {down}, "row 0002", "rows 2-25 of 100"},
    {"up at the top stays", {up}, "row 0001", "rows 1-24 of 100"},
    {"down and up", {down, down, up}, "row 0002", "rows 2-25 of 100"},
    {"a page down: a screen less a row",
     {page_down},
     "row 0024",
     "rows 24-47 of 100"},
    {"space is a page", {" ", " "}, "row 0047", "rows 47-70 of 100"},
    {"pages stop at the end",
     {page_down, page_down, page_down, page_down},
     "row 0077",
     "rows 77-100 of 100"},
    {"end", {end}, "row 0077", "rows 77-100 of 100"},
    {"down at the end stays", {end, down}, "row 0077", "rows 77-100 of 100"},
    {"a page up from the end", {end, page_up}, "row 0054", "rows 54-77 of 100"},
    {"page up stops at the top",
     {down, page_up},
     "row 0001",
     "rows 1-24 of 100"},
    {"home", {end, home}, "row 0001", "rows 1-24 of 100"},
    {"the wheel: three rows", {wheel_down}, "row 0004", "rows 4-27 of 100"},
    {"the wheel up",
     {wheel_down, wheel_down, wheel_up},
     "row 0004",
     "rows 4-27 of 100"},
    {"the wheel at the end",
     {end, wheel_down},
     "row 0077",
     "rows 77-100 of 100"},
    {"a key the view does not use",
     {"x", "\r"},
     "row 0001",
     "rows 1-24 of 100"},
};

TEST_F(View, ScrollsAsEachKeySays) {
  for (const scroll_case& c : scroll_cases) {
    failed.clear();
    const auto seen = run(c.keys);
    ASSERT_EQ(seen.size(), c.keys.size() + 1) << c.name;
    const seen_screen& last = seen.back();
    EXPECT_TRUE(last.layer) << c.name;
    EXPECT_EQ(last.first_row(), c.first_row) << c.name;
    // The name at the left; the rows at the right, before the help key.
    EXPECT_EQ(trimmed(last.status(25)),
              "TALL.ANS" + std::string(61 - c.rows.size(), ' ') + c.rows +
                  "  F1 help")
        << c.name;
    EXPECT_EQ(status, 0) << c.name;
    EXPECT_TRUE(failed.empty()) << c.name;
    // The wheel and the rows seen were asked for, and given back.
    EXPECT_EQ(events_after, 0u) << c.name;
  }
}

TEST_F(View, APictureShorterThanTheScreenStaysAtItsTop) {
  const auto seen = run({end, down, page_down}, {"SHORT.ANS"});
  for (const seen_screen& s : seen) {
    EXPECT_EQ(s.first_row(), "row 0001");
    EXPECT_NE(s.status(25).find("rows 1-10 of 10"), std::string::npos);
    EXPECT_EQ(trimmed(s.rows[10]), "");  // blank under the picture
  }
}

TEST_F(View, FiftyRowsAndFewerSeen) {
  const auto fifty = run({page_down}, {"TALL.ANS"}, 50);
  EXPECT_EQ(fifty[0].screen_rows, 50);
  EXPECT_EQ(fifty[0].font_height, 8);  // the 8-row face at 50 rows
  EXPECT_NE(fifty[0].status(50).find("rows 1-49 of 100"), std::string::npos);
  EXPECT_EQ(fifty[1].first_row(), "row 0049");

  // A terminal of 15 rows: the status line on its last row, pages of 13.
  const auto fewer = run({page_down, rows_seen_key}, {"TALL.ANS"}, 25, 15);
  EXPECT_NE(fewer[0].status(15).find("rows 1-14 of 100"), std::string::npos);
  EXPECT_EQ(fewer[1].first_row(), "row 0014");
  EXPECT_NE(fewer[1].status(15).find("rows 14-27 of 100"), std::string::npos);
  EXPECT_EQ(trimmed(fewer[1].status(16)), "");
}

TEST_F(View, FilesInTurnAndAFailedOneSaidOnTheStatusLine) {
  const auto seen = run({"n", "n", "p", right, left, "\t", shift_tab},
                        {"TALL.ANS", "MISSING.ANS", "SHORT.ANS"});
  const std::string missing = "qorart: MISSING.ANS: No such file or directory";
  ASSERT_EQ(seen.size(), 8u);
  EXPECT_EQ(trimmed(seen[0].status(25)).substr(0, 8), "TALL.ANS");
  // n: past the missing file to SHORT.ANS, saying why.
  EXPECT_EQ(trimmed(seen[1].status(25)).substr(0, missing.size()), missing);
  EXPECT_NE(seen[1].status(25).find("rows 1-10 of 10"), std::string::npos);
  // n at the last file stays there; the message went with the key.
  EXPECT_EQ(trimmed(seen[2].status(25)).substr(0, 9), "SHORT.ANS");
  // p: back past it, said again.
  EXPECT_EQ(trimmed(seen[3].status(25)).substr(0, missing.size()), missing);
  EXPECT_NE(seen[3].status(25).find("of 100"), std::string::npos);
  // Right and Left on art of 80 columns are the next and previous file,
  // and so are Tab and Shift+Tab.
  EXPECT_NE(seen[4].status(25).find("of 10 "), std::string::npos);
  EXPECT_NE(seen[5].status(25).find("of 100"), std::string::npos);
  EXPECT_NE(seen[6].status(25).find("of 10 "), std::string::npos);
  EXPECT_NE(seen[7].status(25).find("of 100"), std::string::npos);
  // Each new file from its top.
  EXPECT_EQ(seen[3].first_row(), "row 0001");
  // The failure once, for stderr at the end.
  EXPECT_EQ(failed,
            std::vector<std::string>{"MISSING.ANS: No such file or directory"});
}

// Names from outside reach the status line and the lines said at the end
// with their control bytes and invalid UTF-8 escaped; "-" is standard
// input, named "stdin".
TEST_F(View, NamesAreEscapedAndStandardInputIsStdin) {
  const std::string odd = "E\x1b]2;x\x07.ANS";
  temp_dir::write(odd, rows_file(3));
  temp_dir::write("IN.ANS", rows_file(7));
  const int saved = dup(0);
  const int in = open("IN.ANS", O_RDONLY);
  ASSERT_GE(in, 0);
  dup2(in, 0);
  close(in);
  forget_standard_input();
  const auto seen = run({"n", "n"}, {odd, "-", "\xff.ANS"});
  dup2(saved, 0);
  close(saved);
  forget_standard_input();
  ASSERT_EQ(seen.size(), 3u);
  // The name, then the blanks before the rows.
  const auto named = [](const seen_screen& screen, const std::string& name) {
    return trimmed(screen.status(25)).substr(0, name.size() + 2) == name + "  ";
  };
  EXPECT_TRUE(named(seen[0], "E\\x1B]2;x\\x07.ANS")) << seen[0].status(25);
  EXPECT_TRUE(named(seen[1], "stdin")) << seen[1].status(25);
  EXPECT_NE(seen[1].status(25).find("rows 1-7 of 7"), std::string::npos);
  const std::string missing = "qorart: \\xFF.ANS: No such file or directory";
  EXPECT_EQ(trimmed(seen[2].status(25)).substr(0, missing.size()), missing);
  EXPECT_EQ(failed, std::vector<std::string>{missing.substr(8)});
}

TEST_F(View, NoFileToShowShowsNothing) {
  const auto seen = run({}, {"GONE.ANS", "ALSO.ANS"});
  EXPECT_TRUE(seen.empty());
  EXPECT_EQ(failed.size(), 2u);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(console.layer, nullptr);
}

TEST_F(View, HelpAndInfoBoxesGoWithAnyKey) {
  const auto seen = run({f1, down, "i", keys::esc, down});
  ASSERT_EQ(seen.size(), 6u);
  EXPECT_FALSE(seen[0].shows("qorart view: keys"));
  EXPECT_TRUE(seen[1].shows("qorart view: keys"));
  EXPECT_TRUE(seen[1].shows("PgUp, PgDn, Space  a screen less one row"));
  EXPECT_TRUE(seen[1].shows("Esc, q             end"));
  // The key that took the box away did nothing else.
  EXPECT_FALSE(seen[2].shows("qorart view: keys"));
  EXPECT_EQ(seen[2].first_row(), "row 0001");
  EXPECT_TRUE(seen[3].shows(" TALL.ANS "));  // the info box's title
  EXPECT_TRUE(seen[3].shows("drawn as  ANSI"));
  // Esc takes the box away without ending.
  EXPECT_FALSE(seen[4].shows("drawn as"));
  EXPECT_EQ(seen[5].first_row(), "row 0002");
  // A resize draws the box again rather than taking it away.
  const auto resized = run({f1, rows_seen_key, "x"});
  EXPECT_TRUE(resized[2].shows("qorart view: keys"));
  EXPECT_FALSE(resized[3].shows("qorart view: keys"));
}

// Keys typed while it scrolls: the test host shows each after so many
// polls, and the view polls twice a row (before and after the pace's
// delay).
TEST_F(View, ScrollsOnItsOwnAtItsPaceUntilAKey) {
  scenario sc(typed_ahead{"a"});
  std::vector<seen_screen> seen;
  sc.at_read = [&](std::size_t) { seen.push_back(look()); };
  sc.type_after(11, "+");  // after 5 rows
  sc.type_after(15, "-");  // 1 more, at 10 a second
  sc.type_after(17, "-");
  sc.type_after(19, "q");
  view_request r;
  r.files = {"TALL.ANS"};
  EXPECT_EQ(sc.run([&] { view_files(r, failed); }), 0);
  EXPECT_EQ(sc.host().delays, (std::vector<unsigned>{125, 125, 125, 125, 125,
                                                     100, 100, 125, 200}));
  ASSERT_EQ(seen.size(), 5u);
  EXPECT_EQ(seen[0].first_row(), "row 0001");
  EXPECT_NE(seen[1].status(25).find("auto 8 rows/s  rows 6-29 of 100"),
            std::string::npos)
      << seen[1].status(25);
  EXPECT_NE(seen[2].status(25).find("auto 10 rows/s  rows 7-30 of 100"),
            std::string::npos)
      << seen[2].status(25);
  EXPECT_NE(seen[4].status(25).find("auto 5 rows/s"), std::string::npos);
}

TEST_F(View, ScrollingOnItsOwnStopsAtTheEnd) {
  temp_dir::write("THIRTY.ANS", rows_file(30));
  scenario sc(typed_ahead{"a"});
  std::vector<seen_screen> seen;
  sc.at_read = [&](std::size_t) { seen.push_back(look()); };
  sc.type_after(1000, "q");
  view_request r;
  r.files = {"THIRTY.ANS"};
  EXPECT_EQ(sc.run([&] { view_files(r, failed); }), 0);
  EXPECT_EQ(sc.host().delays.size(), 6u);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[1].first_row(), "row 0007");
  EXPECT_EQ(seen[1].status(25).find("auto"), std::string::npos);
  // The pace's bounds, 1 and 50 rows a second, all the way to the end
  // (keys handed over only once it waits).
  run({"-", "-", "-", "-", "-", "a"});
  EXPECT_EQ(delays, std::vector<unsigned>(76, 1000));
  run({"+", "+", "+", "+", "+", "+", "+", "a"});
  EXPECT_EQ(delays, std::vector<unsigned>(76, 20));
}

// Past 100,000 rows the picture is cut, and its last line says so.
TEST_F(View, AHugePictureIsCutWithALineSayingWhere) {
  temp_dir::write("HUGE.ANS", rows_file(100003));
  const auto seen = run({end}, {"HUGE.ANS"});
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[1].rows[0].substr(0, 9), "row 99978");
  EXPECT_NE(seen[1].status(25).find("rows 99978-100000 of 100000"),
            std::string::npos)
      << seen[1].status(25);
  EXPECT_EQ(trimmed(seen[1].rows[22].substr(0, 12)), "row 100000");
  EXPECT_EQ(trimmed(seen[1].rows[23]),
            "The picture is cut here, after 100000 rows.");
}

}  // namespace
