// Esc at a page stop of a document: the view is left after one more key,
// however long the document.
#include <gtest/gtest.h>

#include <string>

#include "console/screen.h"
#include "support/scenario.h"
#include "support/screen_expect.h"
#include "support/temp_dir.h"
#include "viewer/documents.h"
#include "viewer/viewer_state.h"

namespace {

std::string numbered_lines(int n) {
  std::string s;
  for (int i = 1; i <= n; ++i)
    s += "L" + std::string(i < 10 ? "0" : "") + std::to_string(i) + "\r\n";
  return s;
}

// The document view on a 25-row screen: Esc at the first page stop, then
// the final key, and the screen from before is back.
TEST(DocumentEscape, AtTheFirstPageStopLeavesALongDocument) {
  temp_dir dir;
  reset_console();
  reset_viewer();
  fill_with_pattern();
  const screen_copy before = screen_copy::now();
  temp_dir::write("QOR-1193.NFO", numbered_lines(60));
  scenario sc(handed_over{{keys::esc, " "}});
  ASSERT_EQ(sc.run(show_news), 0);
  const std::vector<screen_copy> w = sc.waits();
  ASSERT_EQ(w.size(), 2u);
  for (const screen_copy& s : w)
    EXPECT_TRUE(shows(s, {1, 5, {"L01"}}) && shows(s, {1, 21, {"L17"}}));
  EXPECT_EQ(screen_copy::now(), before);
}

}  // namespace
