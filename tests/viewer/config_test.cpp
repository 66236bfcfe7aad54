// QORVIEW.CFG: reading the row count at start and saving it from Options.
#include "viewer/config.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>

#include "console/files.h"
#include "console/host.h"
#include "console/screen.h"
#include "console/test_host/test_host.h"
#include "support/child_process.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

const std::string temp_disk_name = "········.···";

// Test names from the cases' descriptions.
template <typename T>
std::string case_name(const ::testing::TestParamInfo<T>& p) {
  std::string n = p.param.what;
  for (char& ch : n)
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return n;
}

struct read_case {
  const char* what;
  std::optional<std::string> file;
  int rows_at_start;
  int rows_after;
};

class ReadConfig : public ::testing::TestWithParam<read_case> {};

TEST_P(ReadConfig, SetsTheRowCount) {
  const read_case& c = GetParam();
  temp_dir dir;
  reset_console();
  if (c.file) temp_dir::write("QORVIEW.CFG", *c.file);
  set_text_mode(c.rows_at_start);
  read_config();
  EXPECT_EQ(screen_rows(), c.rows_after);
  EXPECT_EQ(fs::exists("QORVIEW.CFG"), c.file.has_value());
  if (c.file) {
    EXPECT_EQ(temp_dir::read("QORVIEW.CFG"), *c.file);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReadConfig,
    ::testing::Values(
        read_case{"no file", std::nullopt, 50, 25},
        read_case{"lower-case key", "lines=50\r\n", 25, 50},
        read_case{"mixed-case key", "Lines=50\r\n", 25, 50},
        read_case{"only two characters count", "LINES=500\r\n", 25, 50},
        read_case{"no line end", "LINES=50", 25, 50},
        read_case{"one digit", "LINES=5\r\n", 50, 25},
        read_case{"blank after the key", "LINES= 50\r\n", 50, 25},
        read_case{"not a number", "LINES=5x\r\n", 50, 25},
        read_case{"bare key", "LINES=\r\n", 50, 25},
        read_case{"other number", "LINES=43\r\n", 50, 25},
        read_case{"last line decides", "LINES=50\r\nX=1\r\nLINES=25\r\n", 50,
                  25},
        read_case{"last line decides 50", "LINES=25\r\nlines=50\r\n", 25, 50},
        read_case{"other lines keep 50", "TITLE=mine\r\nLINE=25\r\n", 50, 50},
        read_case{"other lines keep 25", "TITLE=mine\r\n", 25, 25},
        read_case{"empty file keeps the mode", "", 50, 50},
        read_case{"text ends at byte 26", "LINES=50\r\n\x1ALINES=25\r\n", 25,
                  50},
        read_case{"key after blanks is no key", " LINES=50\r\n", 25, 25},
        read_case{"lone line feeds", "X\nLINES=50\n", 25, 50}),
    case_name<read_case>);

TEST(ReadConfigFile, ADirectoryInItsPlaceMeans25Rows) {
  temp_dir dir;
  reset_console();
  fs::create_directory("QORVIEW.CFG");
  set_text_mode(50);
  read_config();
  EXPECT_EQ(screen_rows(), 25);
}

TEST(ReadConfigFile, FoundWhateverTheCaseOfItsName) {
  temp_dir dir;
  reset_console();
  temp_dir::write("qorview.cfg", "LINES=50\r\n");
  read_config();
  EXPECT_EQ(screen_rows(), 50);
}

struct save_case {
  const char* what;
  std::optional<std::string> before;
  int rows;
  std::string after;
};

class SaveOptions : public ::testing::TestWithParam<save_case> {};

TEST_P(SaveOptions, WritesTheFile) {
  const save_case& c = GetParam();
  temp_dir dir;
  reset_console();
  if (c.before) temp_dir::write("QORVIEW.CFG", *c.before);
  set_text_mode(c.rows);
  test_host host;
  EXPECT_EQ(run_program(host, save_options), 0);
  EXPECT_EQ(temp_dir::read("QORVIEW.CFG"), c.after);
  // Nothing else is left behind, the temporary file included.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), {}), 1);
  EXPECT_EQ(screen_rows(), c.rows);
}

const std::string long_line(300, 'a');

INSTANTIATE_TEST_SUITE_P(
    Cases, SaveOptions,
    ::testing::Values(
        save_case{"missing 25", std::nullopt, 25, "LINES=25\r\n"},
        save_case{"missing 50", std::nullopt, 50, "LINES=50\r\n"},
        save_case{"hand-set line", "Lines=25 ; set by hand\r\n", 50,
                  "LINES=50\r\n"},
        save_case{"other lines kept",
                  "; mine\r\nTITLE=x y\r\nLINES=25\r\nEND\r\n", 50,
                  "; mine\r\nTITLE=x y\r\nLINES=50\r\nEND\r\n"},
        save_case{"long line cut", long_line + "\r\nLINES=50\r\n", 25,
                  long_line.substr(0, 255) + "\r\nLINES=25\r\n"},
        save_case{"last line gains CR LF", "LINES=50\r\nX=1", 50,
                  "LINES=50\r\nX=1\r\n"},
        save_case{"every rows line", "LINES=25\r\nX\r\nlines=50 old\r\n", 25,
                  "LINES=25\r\nX\r\nLINES=25\r\n"},
        save_case{"no rows line", "X=1\r\nY=2\r\n", 50, "X=1\r\nY=2\r\n"},
        save_case{"lone line feeds", "A\nLINES=25\n", 50, "A\r\nLINES=50\r\n"},
        save_case{"empty lines kept", "\r\n\r\nLINES=25\r\n", 50,
                  "\r\n\r\nLINES=50\r\n"},
        save_case{"end mark dropped", "LINES=25\r\n\x1Ajunk", 50,
                  "LINES=50\r\n"},
        save_case{"empty file stays empty", "", 50, ""}),
    case_name<save_case>);

TEST(SaveOptionsFile, ReplacesTheFileUnderTheNameItHasOnDisk) {
  temp_dir dir;
  reset_console();
  temp_dir::write("qorview.cfg", "LINES=25\r\n");
  set_text_mode(50);
  test_host host;
  EXPECT_EQ(run_program(host, save_options), 0);
  EXPECT_EQ(temp_dir::read("qorview.cfg"), "LINES=50\r\n");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), {}), 1);
}

TEST(SaveOptionsFile, DoesNotFollowALinkPlantedAtTheTemporaryName) {
  temp_dir dir;
  reset_console();
  temp_dir::write("victim", "precious\r\n");
  fs::create_symlink("victim", temp_disk_name);
  temp_dir::write("QORVIEW.CFG", "LINES=25\r\n");
  set_text_mode(50);
  test_host host;
  EXPECT_EQ(run_program(host, save_options), 0);
  EXPECT_EQ(temp_dir::read("victim"), "precious\r\n");
  EXPECT_EQ(temp_dir::read("QORVIEW.CFG"), "LINES=50\r\n");
  EXPECT_FALSE(fs::is_symlink(fs::symlink_status("QORVIEW.CFG")));
  EXPECT_FALSE(fs::exists(fs::symlink_status(temp_disk_name)));
}

TEST(SaveOptionsFile, ALeftoverTemporaryFileIsReplacedNotAppended) {
  temp_dir dir;
  reset_console();
  temp_dir::write(temp_disk_name, "LINES=25\r\nleft over from a crash\r\n");
  temp_dir::write("QORVIEW.CFG", "LINES=25\r\n");
  set_text_mode(50);
  test_host host;
  EXPECT_EQ(run_program(host, save_options), 0);
  EXPECT_EQ(temp_dir::read("QORVIEW.CFG"), "LINES=50\r\n");
  EXPECT_FALSE(fs::exists(temp_disk_name));
}

TEST(SaveOptionsFile, AnUnreadableFileIsTheFatalStopAndStaysAsItWas) {
  temp_dir dir;
  temp_dir::write("QORVIEW.CFG", "X=1\r\n");
  // Writable but not readable by the user who saves (nobody, under root).
  chmod("QORVIEW.CFG", 0200);
  if (geteuid() == 0) {
    chmod(dir.path().c_str(), 0777);
    ASSERT_EQ(chown("QORVIEW.CFG", nobody_uid, nobody_uid), 0);
  }
  const child_outcome out = run_in_child(
      [](std::string& message) {
        reset_console();
        set_text_mode(50);
        test_host host;
        const int status = run_program(host, save_options);
        message = exit_message();
        return status;
      },
      true);
  EXPECT_EQ(out.status, io_access_denied);
  EXPECT_EQ(out.text, "Runtime error 5 at open QORVIEW.CFG.");
  chmod("QORVIEW.CFG", 0600);
  EXPECT_EQ(temp_dir::read("QORVIEW.CFG"), "X=1\r\n");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), {}), 1);
}

TEST(SaveOptionsFile, ADirectoryInItsPlaceIsTheFatalStopOnOpen) {
  temp_dir dir;
  reset_console();
  fs::create_directory("QORVIEW.CFG");
  test_host host;
  EXPECT_EQ(run_program(host, save_options), io_access_denied);
  EXPECT_EQ(exit_message(), "Runtime error 5 at open QORVIEW.CFG.");
  EXPECT_TRUE(fs::is_directory("QORVIEW.CFG"));
}

TEST(SaveOptionsFile, ASavedSettingIsWhatTheNextStartReads) {
  temp_dir dir;
  reset_console();
  temp_dir::write("QORVIEW.CFG", "; rows\r\nLINES=25\r\n");
  set_text_mode(50);
  test_host host;
  EXPECT_EQ(run_program(host, save_options), 0);
  set_text_mode(25);
  read_config();
  EXPECT_EQ(screen_rows(), 50);
}

}  // namespace
