// Esc at a page stop: the key that leaves a document. A page draws far
// faster than anyone types, so every key lands at a page stop; Esc there
// abandons the rest of the file as Esc during the display does, and the
// last page waits for its one final key. Any other key turns the page.
#include <gtest/gtest.h>

#include <string>

#include "ansi/ansi.h"
#include "ansi/pager.h"
#include "console/screen.h"
#include "support/scenario.h"
#include "support/screen_expect.h"
#include "support/temp_dir.h"

namespace {

std::string numbered_lines(int n) {
  std::string s;
  for (int i = 1; i <= n; ++i)
    s += "L" + std::string(i < 10 ? "0" : "") + std::to_string(i) + "\r\n";
  return s;
}

TEST(PageStop, EscAbandonsTheRestAndTheLastPageWaitsForOneKey) {
  temp_dir dir;
  reset_console();
  ansi_init();
  temp_dir::write("NEWS.NFO", numbered_lines(9));
  scenario sc(handed_over{{keys::esc, "z"}});
  ASSERT_EQ(sc.run([] { page_file("NEWS.NFO", 3); }), 0);
  ASSERT_EQ(sc.reads.size(), 2u);
  // Both reads see the first page: nothing more was drawn or cleared.
  for (const key_read_record& r : sc.reads) {
    EXPECT_TRUE(shows(r.screen, {1, 1, {"L01", "L02", "   "}}));
    EXPECT_EQ(r.cursor_y, 3);
  }
  EXPECT_EQ(sc.host().keys_left(), 0u);
}

TEST(PageStop, OtherKeysTurnThePage) {
  temp_dir dir;
  reset_console();
  ansi_init();
  temp_dir::write("NEWS.NFO", numbered_lines(5));
  // A letter, then an extended key: only its first byte is read at the stop,
  // its scan code is seen after the next byte and pauses there.
  scenario sc(handed_over{{"p", keys::up, "r", "z"}});
  ASSERT_EQ(sc.run([] { page_file("NEWS.NFO", 3); }), 0);
  ASSERT_EQ(sc.waits().size(), 4u);
  EXPECT_TRUE(shows(sc.waits()[1], {1, 1, {"L03", "L04", "   "}}));
  EXPECT_TRUE(shows(sc.waits()[3], {1, 1, {"L05", "   "}}));
}

}  // namespace
