// Files of the current directory with PC semantics.
#include "console/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "console/host.h"
#include "console/screen.h"
#include "console/test_host/test_host.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

std::string read_all(std::string_view name) {
  pc_file f;
  open_read(f, name);
  std::string s;
  while (!at_end_of_text(f)) s.push_back(static_cast<char>(read_byte(f)));
  close_file(f);
  return s;
}

TEST(Files, OpenFindsANameWhateverItsCaseOnDisk) {
  temp_dir dir;
  temp_dir::write("qor-1193.nfo", "news");
  EXPECT_EQ(read_all("QOR-1193.NFO"), "news");
  EXPECT_EQ(read_all("Qor-1193.Nfo"), "news");
  pc_file f;
  EXPECT_EQ(try_open_read(f, "QOR-1193.SIT"), io_file_not_found);
  EXPECT_FALSE(is_open(f));
}

TEST(Files, CreateReusesANameThatDiffersOnlyInCase) {
  temp_dir dir;
  temp_dir::write("qorview.cfg", "old");
  pc_file f;
  create_file(f, "QORVIEW.CFG");
  write_file(f, "new");
  close_file(f);
  EXPECT_EQ(temp_dir::read("qorview.cfg"), "new");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), {}), 1);
  create_file(f, "NEW.TXT");
  close_file(f);
  EXPECT_TRUE(fs::exists(dir.path() / "NEW.TXT"));
}

TEST(Files, CodePage437NamesAreUtf8OnDisk) {
  temp_dir dir;
  const std::string pc_name = "\xFA\xFA\xFA\xFA\xFA\xFA\xFA\xFA.\xFA\xFA\xFA";
  pc_file f;
  create_file(f, pc_name);
  write_file(f, "x");
  close_file(f);
  EXPECT_TRUE(fs::exists(dir.path() / "········.···"));
  EXPECT_EQ(read_all(pc_name), "x");
  short_string back;
  ASSERT_TRUE(from_disk_name("········.···", back));
  EXPECT_EQ(back, pc_name);
  EXPECT_FALSE(from_disk_name("\xFF\xFE", back));    // not UTF-8
  EXPECT_FALSE(from_disk_name("snow\u2603", back));  // no code page 437 glyph
  char disk[64];
  to_disk_name("SE\xA4OR.QOR", disk, sizeof disk);
  EXPECT_STREQ(disk, "SEñOR.QOR");
}

TEST(Files, TextEndsAtByte26OrThePhysicalEnd) {
  temp_dir dir;
  temp_dir::write("a", std::string("ab\x1A"
                                   "cd",
                                   5));
  EXPECT_EQ(read_all("a"), "ab");
  temp_dir::write("b", "");
  EXPECT_EQ(read_all("b"), "");
  temp_dir::write("c", std::string(10000, 'z'));
  EXPECT_EQ(read_all("c").size(), 10000u);
}

TEST(Files, LinesAreShortStrings) {
  temp_dir dir;
  temp_dir::write("lines",
                  "one\r\n" + std::string(300, 'L') + "\r\ntwo\rthree\nlast");
  pc_file f;
  open_read(f, "lines");
  std::vector<std::string> got;
  short_string line;
  while (!at_end_of_text(f)) {
    read_line(f, line);
    got.emplace_back(line.view());
  }
  close_file(f);
  ASSERT_EQ(got.size(), 5u);
  EXPECT_EQ(got[0], "one");
  EXPECT_EQ(got[1], std::string(255, 'L'));  // cut, the rest skipped
  EXPECT_EQ(got[2], "two");
  EXPECT_EQ(got[3], "three");
  EXPECT_EQ(got[4], "last");
}

TEST(Files, ErrnoBecomesThePcErrorNumber) {
  struct {
    int err, pc;
  } cases[] = {{ENOENT, 2},   {ENOTDIR, 3},  {EMFILE, 4},  {ENFILE, 4},
               {EACCES, 5},   {EPERM, 5},    {EISDIR, 5},  {EIO, 100},
               {ENOSPC, 101}, {EDQUOT, 101}, {EBADF, 103}, {EROFS, 150}};
  for (const auto& c : cases)
    EXPECT_EQ(io_error_from_errno(c.err), c.pc) << c.err;
}

TEST(Files, OpeningADirectoryForReadingIsRefused) {
  temp_dir dir;
  fs::create_directory("AF-DIR.QOR");
  pc_file f;
  EXPECT_EQ(try_open_read(f, "AF-DIR.QOR"), io_access_denied);
  EXPECT_FALSE(is_open(f));
}

TEST(Files, OpeningADeviceOrFifoForReadingIsRefused) {
  temp_dir dir;
  // Files with no end: reading them would never finish.
  fs::create_symlink("/dev/zero", "QORVIEW.CFG");
  ASSERT_EQ(mkfifo("QOR-1193.NFO", 0600), 0);
  for (const char* name : {"QORVIEW.CFG", "QOR-1193.NFO"}) {
    pc_file f;
    EXPECT_EQ(try_open_read(f, name), io_access_denied) << name;
    EXPECT_FALSE(is_open(f));
  }
}

TEST(Files, FatalStopGivesMessageAndStatus) {
  temp_dir dir;
  test_host h;
  EXPECT_EQ(run_program(h,
                        [] {
                          pc_file f;
                          open_read(f, "MISSING.TXT");
                        }),
            2);
  EXPECT_EQ(exit_message(), "Runtime error 2 at open MISSING.TXT.");

  fs::create_directory("SUBDIR");
  EXPECT_EQ(run_program(h,
                        [] {
                          pc_file f;
                          create_file(f, "SUBDIR");
                        }),
            5);
  EXPECT_EQ(exit_message(), "Runtime error 5 at create SUBDIR.");

  // A device is no file to write the lines into.
  fs::create_symlink("/dev/full", "QOR_REQ.FRM");
  EXPECT_EQ(run_program(h,
                        [] {
                          pc_file f;
                          create_file(f, "QOR_REQ.FRM");
                          write_file(f, "line\r\n");
                        }),
            5);
  EXPECT_EQ(exit_message(), "Runtime error 5 at create QOR_REQ.FRM.");
}

TEST(Files, CreateNewNeverFollowsALinkNorReusesAFile) {
  temp_dir dir;
  temp_dir::write("victim", "precious");
  fs::create_symlink("victim", "TEMP.$$$");
  pc_file f;
  EXPECT_NE(try_create_new(f, "TEMP.$$$"), 0);
  EXPECT_FALSE(is_open(f));
  temp_dir::write("OLD.$$$", "x");
  EXPECT_NE(try_create_new(f, "OLD.$$$"), 0);
  // A leftover link or file of ours is cleared away first; the target stays.
  remove_stale_entry("TEMP.$$$");
  ASSERT_EQ(try_create_new(f, "TEMP.$$$"), 0);
  write_file(f, "fresh");
  close_file(f);
  EXPECT_EQ(temp_dir::read("victim"), "precious");
  EXPECT_EQ(temp_dir::read("TEMP.$$$"), "fresh");
  EXPECT_FALSE(fs::is_symlink("TEMP.$$$"));
}

TEST(Files, RenameReplacesTheTargetInOneStep) {
  temp_dir dir;
  temp_dir::write("NEW.TMP", "new");
  temp_dir::write("qorview.cfg", "old");
  rename_file("NEW.TMP", "QORVIEW.CFG");
  EXPECT_EQ(temp_dir::read("qorview.cfg"), "new");
  EXPECT_FALSE(fs::exists("NEW.TMP"));
}

TEST(Files, ListingIsSortedWithShortNamesOnly) {
  temp_dir dir;
  for (const char* n :
       {"b.qor", "A.QOR", "c", "averyverylongname.qor", "Z5-X.QOR"})
    temp_dir::write(n, "");
  temp_dir::write("\xE2\x98\x83.qor", "");  // U+2603: no code page 437 form
  temp_dir::write("········.···", "");
  fs::create_directory("DIR.QOR");
  std::vector<std::string> names;
  short_string name;
  for (int st = find_first("*.*", 63, name); st == 0; st = find_next(name))
    names.emplace_back(name.view());
  const std::vector<std::string> expected = {
      ".",        "..",
      "A.QOR",    "DIR.QOR",
      "Z5-X.QOR", "b.qor",
      "c",        "\xFA\xFA\xFA\xFA\xFA\xFA\xFA\xFA.\xFA\xFA\xFA"};
  EXPECT_EQ(names, expected);
  // Without the directory bit only files are listed.
  names.clear();
  for (int st = find_first("*.QOR", 0, name); st == 0; st = find_next(name))
    names.emplace_back(name.view());
  EXPECT_EQ(names, (std::vector<std::string>{"A.QOR", "Z5-X.QOR", "b.qor"}));
}

TEST(Files, ListingOfALargeDirectoryHasEveryEntryInOrder) {
  temp_dir dir;
  // More entries than one batch of the listing holds, the last names last.
  std::vector<std::string> expected = {".", ".."};
  for (int i = 0; i < 9000; ++i) {
    char n[16];
    std::snprintf(n, sizeof n, "F%04d.TXT", i);
    temp_dir::write(n, "");
    expected.emplace_back(n);
  }
  temp_dir::write("ZZ-LAST.QOR", "");
  expected.emplace_back("ZZ-LAST.QOR");
  std::vector<std::string> names;
  short_string name;
  for (int st = find_first("*.*", 63, name); st == 0; st = find_next(name))
    names.emplace_back(name.view());
  EXPECT_EQ(names.size(), expected.size());
  EXPECT_EQ(names, expected);
  names.clear();
  for (int st = find_first("*.QOR", 0, name); st == 0; st = find_next(name))
    names.emplace_back(name.view());
  EXPECT_EQ(names, std::vector<std::string>{"ZZ-LAST.QOR"});
}

}  // namespace
