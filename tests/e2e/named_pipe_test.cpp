// Named pipes where the programs write their files: the real programs in a
// terminal. Neither waits for a reader that never comes (with Ctrl-C
// ignored and the terminal held raw); each stops with error 5 and gives
// the terminal back, and the pipe stays a pipe.
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "program_e2e.h"

namespace fs = std::filesystem;

namespace {

bool is_fifo(const std::string& p) {
  return fs::is_fifo(fs::symlink_status(p));
}

TEST_F(ProgramE2E, SaveOptionsIntoANamedPipeIsTheFatalStop) {
  ASSERT_EQ(mkfifo(path("QORVIEW.CFG").c_str(), 0644), 0);
  start(qorview_path);
  // Nothing to read from a pipe: 25 rows.
  ASSERT_TRUE(wait_text_at(79, 11, "\u2500")) << term().screen_text();
  keys({"Space"});
  ASSERT_TRUE(wait_text_at(36, 24, "Press F1")) << term().screen_text();
  keys({"Right", "Right", "Enter", "Up", "Enter"});
  expect_restored(5, "Runtime error 5 at open QORVIEW.CFG.");
  EXPECT_TRUE(is_fifo(path("QORVIEW.CFG")));
}

TEST_F(ProgramE2E, RequestFormIntoANamedPipeIsTheFatalStop) {
  ASSERT_EQ(mkfifo(path("QOR_REQ.FRM").c_str(), 0644), 0);
  start(formgen_path);
  ASSERT_TRUE(wait_text_at(20, 6, "Can you display 50 line ANSi?"));
  type("n");
  keys({"Enter"});
  expect_restored(5, "Runtime error 5 at create QOR_REQ.FRM.");
  EXPECT_TRUE(is_fifo(path("QOR_REQ.FRM")));
}

}  // namespace
