// What Save Options does with what stands at QORVIEW.CFG: something that is
// not a plain file (a folder, a pipe, a device, a link to one, a link to
// nothing) is the fatal stop and stays as it was, without a wait; a link to
// a plain file is replaced by a plain file and its target left alone; the
// new file keeps the old one's permission bits.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "console/host.h"
#include "console/screen.h"
#include "console/test_host/test_host.h"
#include "support/child_process.h"
#include "support/temp_dir.h"
#include "viewer/config.h"

namespace {

namespace fs = std::filesystem;

const std::string temp_disk_name = "········.···";

// Saves the 50-row setting in a child, so that a save that would block is
// caught; the exit status and the message.
child_outcome save_50_rows() {
  return run_in_child([](std::string& message) {
    reset_console();
    set_text_mode(50);
    test_host host;
    const int status = run_program(host, save_options);
    message = exit_message();
    return status;
  });
}

struct entry_case {
  const char* what;
  void (*make)();
  const char* place;
};

// What the entry is, told apart without following a link: its kind, and
// the kind of what a link points to.
std::string kind_of(const fs::path& p) {
  const fs::file_status s = fs::symlink_status(p);
  std::string k = std::to_string(static_cast<int>(s.type()));
  if (fs::is_symlink(s)) k += " -> " + fs::read_symlink(p).string();
  return k;
}

class NotAPlainFile : public testing::TestWithParam<entry_case> {};

TEST_P(NotAPlainFile, IsTheFatalStopAndStaysAsItWas) {
  const entry_case& c = GetParam();
  temp_dir dir;
  fs::create_directory("folder");
  ASSERT_EQ(mkfifo("pipe", 0600), 0);
  c.make();
  const std::string before = kind_of("QORVIEW.CFG");
  const child_outcome out = save_50_rows();
  ASSERT_TRUE(out.ended) << "the save blocked";
  EXPECT_EQ(out.status, 5);
  EXPECT_EQ(out.text,
            std::string("Runtime error 5 at ") + c.place + " QORVIEW.CFG.");
  EXPECT_EQ(kind_of("QORVIEW.CFG"), before);
  // Nothing written anywhere: no temporary file, no file through a link.
  EXPECT_FALSE(fs::exists(fs::symlink_status(temp_disk_name)));
  EXPECT_FALSE(fs::exists("nowhere"));
  EXPECT_TRUE(fs::is_empty("folder"));
}

INSTANTIATE_TEST_SUITE_P(
    Entries, NotAPlainFile,
    testing::Values(
        entry_case{"folder", [] { fs::create_directory("QORVIEW.CFG"); },
                   "open"},
        entry_case{"pipe", [] { ASSERT_EQ(mkfifo("QORVIEW.CFG", 0600), 0); },
                   "open"},
        entry_case{"device",
                   [] { fs::create_symlink("/dev/null", "QORVIEW.CFG"); },
                   "open"},
        entry_case{"link to a folder",
                   [] { fs::create_symlink("folder", "QORVIEW.CFG"); }, "open"},
        entry_case{"link to a pipe",
                   [] { fs::create_symlink("pipe", "QORVIEW.CFG"); }, "open"},
        entry_case{"link to nothing",
                   [] { fs::create_symlink("nowhere", "QORVIEW.CFG"); },
                   "create"}),
    [](const testing::TestParamInfo<entry_case>& p) {
      std::string n = p.param.what;
      for (char& ch : n)
        if (ch == ' ') ch = '_';
      return n;
    });

// The process's umask for the length of a test.
class umask_set {
 public:
  explicit umask_set(mode_t m) : old_(umask(m)) {}
  ~umask_set() { umask(old_); }
  umask_set(const umask_set&) = delete;
  umask_set& operator=(const umask_set&) = delete;

 private:
  mode_t old_;
};

class KeptMode : public testing::TestWithParam<mode_t> {};

TEST_P(KeptMode, TheNewFileHasTheOldFilesPermissionBits) {
  temp_dir dir;
  const umask_set mask(022);
  temp_dir::write("QORVIEW.CFG", "LINES=25\r\nSECRET=mine\r\n");
  ASSERT_EQ(chmod("QORVIEW.CFG", GetParam()), 0);
  const child_outcome out = save_50_rows();
  ASSERT_TRUE(out.ended);
  EXPECT_EQ(out.status, 0) << out.text;
  EXPECT_EQ(temp_dir::read("QORVIEW.CFG"), "LINES=50\r\nSECRET=mine\r\n");
  EXPECT_EQ(temp_dir::mode("QORVIEW.CFG"), GetParam());
}

INSTANTIATE_TEST_SUITE_P(Modes, KeptMode,
                         testing::Values(0600, 0640, 0660, 0604, 0444));

TEST(SaveThroughALink, ReplacesTheLinkAndLeavesItsTargetAlone) {
  temp_dir dir;
  fs::create_directory("elsewhere");
  temp_dir::write("elsewhere/real.cfg", "LINES=25\r\nNOTE=kept\r\n");
  ASSERT_EQ(chmod("elsewhere/real.cfg", 0600), 0);
  fs::create_symlink("elsewhere/real.cfg", "QORVIEW.CFG");
  const child_outcome out = save_50_rows();
  ASSERT_TRUE(out.ended);
  EXPECT_EQ(out.status, 0) << out.text;
  EXPECT_FALSE(fs::is_symlink(fs::symlink_status("QORVIEW.CFG")));
  EXPECT_EQ(temp_dir::read("QORVIEW.CFG"), "LINES=50\r\nNOTE=kept\r\n");
  EXPECT_EQ(temp_dir::mode("QORVIEW.CFG"), 0600);
  EXPECT_EQ(temp_dir::read("elsewhere/real.cfg"), "LINES=25\r\nNOTE=kept\r\n");
}

}  // namespace
