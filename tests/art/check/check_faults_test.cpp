// The checker on folders that fight back: thousands of entries, and files
// that vanish or change while the pack is being checked. Each gives an error
// line, never a crash.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "art/check/check.h"
#include "check_support.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using check_support::lines_of;

std::string numbered(const std::string& prefix, int i, const char* suffix) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%s%04d%s", prefix.c_str(), i, suffix);
  return buf;
}

std::vector<std::string> lines_starting(const std::vector<std::string>& lines,
                                        const std::string& prefix) {
  std::vector<std::string> out;
  for (const std::string& l : lines)
    if (l.rfind(prefix, 0) == 0) out.push_back(l);
  return out;
}

// More entries than the listing reads in one batch, the artist's files
// among the last: every one is found, in order, and the list stops at 21.
TEST(CheckFaults, FolderOfThousandsOfFiles) {
  temp_dir dir;
  for (int i = 0; i < 5000; ++i) temp_dir::write(numbered("F", i, ".TXT"), "");
  for (int i = 0; i < 200; ++i)
    temp_dir::write(numbered("LONG-NAME-", i, ".TXT"), "");
  for (int i = 29; i >= 0; --i)
    temp_dir::write(numbered("GK", i, ".QOR"), "\x1b[0;30;40mgk\x1b[250D");
  std::ostringstream out, err;
  EXPECT_EQ(check_pack(".", check_format::text, out, err), 1);
  const std::vector<std::string> lines = lines_of(out.str());

  std::vector<std::string> listed, past;
  for (const std::string& l : lines) {
    if (l.find(": note: listed for Gecko") != std::string::npos)
      listed.push_back(l);
    if (l.find(": error: Gecko (gk)'s file") != std::string::npos)
      past.push_back(l);
  }
  ASSERT_EQ(listed.size(), 21u);
  for (int i = 0; i < 21; ++i)
    EXPECT_EQ(listed[i], numbered("GK", i, ".QOR") +
                             ": note: listed for Gecko (gk), file " +
                             std::to_string(i + 1) + " of 21: \"gk\"");
  ASSERT_EQ(past.size(), 9u);
  for (int i = 21; i < 30; ++i)
    EXPECT_EQ(past[i - 21], numbered("GK", i, ".QOR") +
                                ": error: Gecko (gk)'s file " +
                                std::to_string(i + 1) +
                                ": the gallery lists only the first 21");
  EXPECT_EQ(lines_starting(lines, "LONG-NAME-").size(), 200u);
  // Plain text files the gallery never looks at give no finding.
  EXPECT_TRUE(lines_starting(lines, "F").empty());
  EXPECT_TRUE(std::is_sorted(lines.begin(), lines.end(),
                             [](const std::string& a, const std::string& b) {
                               return a.substr(0, a.find(':')) <
                                      b.substr(0, b.find(':'));
                             }));
}

// What a test does to the pack just before a file of it is read.
struct change {
  std::string when;  // the file about to be read
  void (*what)(const std::string& name);
};

void on_step(std::string_view name, void* context) {
  for (const change& c : *static_cast<std::vector<change>*>(context))
    if (c.when == name) c.what(c.when);
}

class CheckWhilePackChanges : public ::testing::Test {
 protected:
  void TearDown() override { set_check_step_hook(nullptr, nullptr); }

  std::vector<std::string> check_with(std::vector<change>& changes) {
    set_check_step_hook(on_step, &changes);
    std::ostringstream out, err;
    status = check_pack(".", check_format::text, out, err);
    set_check_step_hook(nullptr, nullptr);
    EXPECT_EQ(err.str(), "");
    return lines_of(out.str());
  }

  temp_dir dir;
  int status = -1;
};

void remove_it(const std::string& name) { fs::remove(name); }
void folder_instead(const std::string& name) {
  fs::remove(name);
  fs::create_directory(name);
}
void remove_others(const std::string&) {
  fs::remove("AF-LATER.QOR");
  fs::remove("QOR-1193.SIT");
}

TEST_F(CheckWhilePackChanges, FilesThatVanishOrBecomeFolders) {
  temp_dir::write("QOR-1193.NFO", "news");
  temp_dir::write("QOR-1193.MEM", "members");
  temp_dir::write("QOR-1193.SIT", "sites");
  temp_dir::write("AF-GONE.QOR", "\x1b[0;30;40mGone\x1b[250D");
  temp_dir::write("AF-HOLE.QOR", "art");
  temp_dir::write("AF-LATER.QOR", "art");
  std::vector<change> changes = {
      {"QOR-1193.NFO", remove_it},
      {"QOR-1193.MEM", folder_instead},
      {"AF-GONE.QOR", remove_it},
      {"AF-HOLE.QOR", folder_instead},
      // Removes a file listed before, and a document, ahead of their turn:
      // the document was read already, the art file was not.
      {"AF-HOLE.QOR", remove_others},
  };
  const std::vector<std::string> lines = check_with(changes);
  EXPECT_EQ(status, 1);
  const std::vector<std::string> errors = {
      "AF-GONE.QOR: error: missing: choosing it shows \"AF-GONE.QOR not "
      "found\"",
      "AF-HOLE.QOR: error: a folder, not a file: choosing it shows "
      "\"AF-HOLE.QOR not found\"",
      "AF-LATER.QOR: error: missing: choosing it shows \"AF-LATER.QOR not "
      "found\"",
      "QOR-1193.MEM: error: a folder, not a file: the Information view shows "
      "\"QOR-1193.MEM not found\"",
      "QOR-1193.NFO: error: missing: the Information view shows "
      "\"QOR-1193.NFO not found\"",
  };
  std::vector<std::string> got;
  for (const std::string& l : lines)
    if (l.find(": error: ") != std::string::npos) got.push_back(l);
  EXPECT_EQ(got, errors);
  // A vanished file is still listed as the gallery listed it, without the
  // description it no longer has.
  EXPECT_NE(std::find(lines.begin(), lines.end(),
                      "AF-GONE.QOR: note: listed for Amber Fox (af), file 1 "
                      "of 3"),
            lines.end());
}

}  // namespace
