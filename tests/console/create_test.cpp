// Creating a file as the programs do (the request form, a missing
// configuration): never a wait, and nothing written but plain files.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "console/files.h"
#include "support/child_process.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// try_create in a child, so that a create that blocks is seen as one.
child_outcome create_in_child(const char* name) {
  return run_in_child(
      [name](std::string&) {
        pc_file f;
        const int e = try_create(f, name);
        if (e == io_ok) {
          write_file(f, "line\r\n");
          close_file(f);
        }
        return e;
      },
      false, std::chrono::seconds(5));
}

struct refused_case {
  const char* what;
  void (*make)();
};

class CreateRefuses : public testing::TestWithParam<refused_case> {};

TEST_P(CreateRefuses, AnythingButAPlainFileWithError5AndAtOnce) {
  temp_dir dir;
  fs::create_directory("folder");
  ASSERT_EQ(mkfifo("pipe", 0600), 0);
  GetParam().make();
  const child_outcome out = create_in_child("QOR_REQ.FRM");
  ASSERT_TRUE(out.ended) << "the create blocked";
  EXPECT_EQ(out.status, io_access_denied);
  // Nothing was made through a link to nothing.
  EXPECT_FALSE(fs::exists("nowhere"));
  EXPECT_TRUE(fs::is_empty("folder"));
}

INSTANTIATE_TEST_SUITE_P(
    Entries, CreateRefuses,
    testing::Values(
        refused_case{"pipe", [] { ASSERT_EQ(mkfifo("QOR_REQ.FRM", 0600), 0); }},
        refused_case{"link_to_a_pipe",
                     [] { fs::create_symlink("pipe", "QOR_REQ.FRM"); }},
        refused_case{"device",
                     [] { fs::create_symlink("/dev/null", "QOR_REQ.FRM"); }},
        refused_case{"folder", [] { fs::create_directory("qor_req.frm"); }},
        refused_case{"link_to_nothing",
                     [] { fs::create_symlink("nowhere", "QOR_REQ.FRM"); }}),
    [](const testing::TestParamInfo<refused_case>& p) { return p.param.what; });

TEST(Create, APipeWithAReaderGetsNothing) {
  temp_dir dir;
  ASSERT_EQ(mkfifo("QOR_REQ.FRM", 0600), 0);
  const int reader = open("QOR_REQ.FRM", O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  const child_outcome out = create_in_child("QOR_REQ.FRM");
  ASSERT_TRUE(out.ended);
  EXPECT_EQ(out.status, io_access_denied);
  char byte;
  EXPECT_LE(read(reader, &byte, 1), 0);
  close(reader);
}

TEST(Create, APlainFileIsEmptiedAndWritten) {
  temp_dir dir;
  temp_dir::write("qorview.cfg", "an old file, longer than the new one\r\n");
  EXPECT_EQ(create_in_child("QORVIEW.CFG").status, io_ok);
  EXPECT_EQ(create_in_child("NEW.FRM").status, io_ok);
  EXPECT_EQ(temp_dir::read("qorview.cfg"), "line\r\n");
  EXPECT_EQ(temp_dir::read("NEW.FRM"), "line\r\n");
  EXPECT_FALSE(fs::exists("QORVIEW.CFG"));
}

// A link to a plain file (a pack folder unpacked from an archive can hold
// one aimed anywhere) is replaced by a file of its own: the file it points
// to is never written.
TEST(Create, ALinkToAPlainFileIsReplacedAndItsTargetKept) {
  temp_dir dir;
  fs::create_directory("elsewhere");
  temp_dir::write("elsewhere/notes", "someone's own file\r\n");
  fs::create_symlink("elsewhere/notes", "QOR_REQ.FRM");
  EXPECT_EQ(create_in_child("QOR_REQ.FRM").status, io_ok);
  EXPECT_EQ(temp_dir::read("elsewhere/notes"), "someone's own file\r\n");
  EXPECT_FALSE(fs::is_symlink(fs::symlink_status("QOR_REQ.FRM")));
  EXPECT_EQ(temp_dir::read("QOR_REQ.FRM"), "line\r\n");
}

}  // namespace
