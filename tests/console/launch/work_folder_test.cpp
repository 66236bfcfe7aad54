// The folder named on a program's command line.
#include "console/launch/work_folder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

TEST(WorkFolder, ChangesIntoTheFolderAndSaysNothing) {
  temp_dir dir;
  fs::create_directories("pack/sub");
  testing::internal::CaptureStderr();
  EXPECT_EQ(enter_work_folder("pack"), 0);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(fs::current_path(), fs::canonical(dir.path() / "pack"));
  // A relative name counts from where the program was started.
  EXPECT_EQ(enter_work_folder("sub"), 0);
  EXPECT_EQ(fs::current_path(), fs::canonical(dir.path() / "pack/sub"));
}

struct refusal {
  const char* dir;
  int err;            // whose text is the reason
  const char* shown;  // the folder as the line shows it; nullptr: as given
};

class WorkFolderRefusal : public testing::TestWithParam<refusal> {};

TEST_P(WorkFolderRefusal, NamesTheProgramTheFolderAndTheReason) {
  temp_dir dir;
  temp_dir::write("QOR-1193.NFO", "a file, not a folder");
  const fs::path before = fs::current_path();
  testing::internal::CaptureStderr();
  EXPECT_EQ(enter_work_folder(GetParam().dir), 1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            std::string(program_invocation_short_name) + ": " +
                (GetParam().shown ? GetParam().shown : GetParam().dir) + ": " +
                std::strerror(GetParam().err) + "\n");
  EXPECT_EQ(fs::current_path(), before);
}

INSTANTIATE_TEST_SUITE_P(
    MissingOrNotAFolder, WorkFolderRefusal,
    testing::Values(refusal{"no-such-pack", ENOENT, nullptr},
                    refusal{"no-such-pack/deeper", ENOENT, nullptr},
                    refusal{"", ENOENT, nullptr},
                    refusal{"QOR-1193.NFO", ENOTDIR, nullptr},
                    refusal{"QOR-1193.NFO/pack", ENOTDIR, nullptr},
                    // A name that would set the terminal's title.
                    refusal{"\x1b]2;owned\x07\xc3", ENOENT,
                            "\\x1B]2;owned\\x07\\xC3"}));

}  // namespace
