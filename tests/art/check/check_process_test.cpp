// The checker as a user who cannot read some of the pack, its JSON read back
// by another parser, and the demo pack as its generator writes it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "art/check/check.h"
#include "check_support.h"
#include "support/child_process.h"
#include "support/temp_dir.h"
#include "tmux_session.h"

namespace {

namespace fs = std::filesystem;
using check_support::lines_of;

bool have(const std::string& command) {
  return run_command({"sh", "-c", "command -v " + command}, nullptr, nullptr) ==
         0;
}

// The check of dir as the unprivileged user: its status and its report,
// or its message when it could not run.
child_outcome check_as_nobody(const std::string& dir) {
  return run_in_child(
      [&](std::string& text) {
        std::ostringstream out, err;
        const int status = check_pack(dir, check_format::text, out, err);
        text = out.str() + err.str();
        return status;
      },
      true);
}

TEST(CheckProcess, WhatTheUserCannotRead) {
  temp_dir dir;
  chmod(dir.path().c_str(), 0755);
  temp_dir::write("QOR-1193.NFO", "news");
  temp_dir::write("QOR-1193.MEM", "members");
  temp_dir::write("QOR-1193.SIT", "sites");
  temp_dir::write("AF-LOCK.QOR", "\x1b[0;30;40mLocked\x1b[250D");
  temp_dir::write("AF-OPEN.QOR", "art");
  chmod("QOR-1193.MEM", 0);
  chmod("AF-LOCK.QOR", 0);
  fs::create_directory("shut");
  chmod("shut", 0);

  const child_outcome run = check_as_nobody(dir.path().string());
  ASSERT_TRUE(run.ended);
  EXPECT_EQ(run.status, 1) << run.text;
  const std::vector<std::string> lines = lines_of(run.text);
  std::vector<std::string> errors;
  for (const std::string& l : lines)
    if (l.find(": error: ") != std::string::npos) errors.push_back(l);
  EXPECT_EQ(errors, (std::vector<std::string>{
                        "AF-LOCK.QOR: error: cannot be opened (error 5): "
                        "choosing it shows \"AF-LOCK.QOR not found\"",
                        "QOR-1193.MEM: error: cannot be opened (error 5): the "
                        "Information view shows \"QOR-1193.MEM not found\"",
                    }));
  EXPECT_NE(std::find(lines.begin(), lines.end(),
                      "AF-LOCK.QOR: note: listed for Amber Fox (af), file 1 "
                      "of 2"),
            lines.end());

  // A pack folder that cannot be entered cannot be checked.
  const std::string shut = (dir.path() / "shut").string();
  const child_outcome refused = check_as_nobody(shut);
  ASSERT_TRUE(refused.ended);
  EXPECT_EQ(refused.status, 2);
  EXPECT_EQ(refused.text, "qorart: " + shut + ": Permission denied\n");
}

// Rebuilds each finding's line from the JSON document alone.
const char* json_to_lines =
    "import json, sys\n"
    "d = json.load(open(sys.argv[1], encoding='utf-8'))\n"
    "fs = d['findings']\n"
    "assert d['errors'] == sum(f['level'] == 'error' for f in fs)\n"
    "assert d['notes'] == sum(f['level'] == 'note' for f in fs)\n"
    "assert d['status'] == (1 if d['errors'] else 0)\n"
    "for f in fs:\n"
    "    at = ':%d' % f['offset'] if 'offset' in f else ''\n"
    "    assert f['kind'] and ' ' not in f['kind']\n"
    "    sys.stdout.write('%s%s: %s: %s\\n' % (f['file'], at, f['level'],\n"
    "                                          f['message']))\n"
    "sys.stdout.write('pack=%s\\n' % d['pack'])\n";

TEST(CheckProcess, JsonReadBackGivesTheTextReport) {
  if (!have("python3")) GTEST_SKIP() << "python3 is missing";
  temp_dir dir;
  fs::create_directory("pack");
  fs::current_path("pack");
  // Names and texts that need escaping in JSON, and findings of both
  // levels, with and without offsets.
  temp_dir::write("TQ\"\\.QOR", "\x1b[0;30;40m\"\\\x01\x1b[250D\x1b[?h");
  temp_dir::write("TQ\ttab.QOR", "x");
  temp_dir::write("QOR-1193.NFO", "n\x1a\x1b\x1b");
  fs::current_path("..");

  std::ostringstream text, json, err;
  EXPECT_EQ(check_pack("pack", check_format::text, text, err), 1);
  EXPECT_EQ(check_pack("pack", check_format::json, json, err), 1);
  temp_dir::write("report.json", json.str());
  std::string out;
  ASSERT_EQ(run_command({"python3", "-c", json_to_lines, "report.json"}, &out,
                        nullptr),
            0)
      << json.str();
  EXPECT_EQ(out, text.str() + "pack=pack\n");
  EXPECT_NE(text.str().find("TQ\"\\\\.QOR: note: listed for ToRQuE (tq), "
                            "file 1 of 1: \"\"\\\xe2\x98\xba\""),
            std::string::npos)
      << text.str();
  EXPECT_NE(text.str().find("TQ\\x09tab.QOR: error: its name holds a control "
                            "character"),
            std::string::npos)
      << text.str();
}

// The demo pack is what its generator writes, and the checker finds no
// error in it.
TEST(CheckProcess, DemoPackHasNoError) {
  if (!have("python3")) GTEST_SKIP() << "python3 is missing";
  temp_dir dir;
  ASSERT_EQ(run_command({"python3", QOR_SOURCE_DIR "/tools/pack/mkpack.py",
                         "generated"},
                        nullptr, nullptr),
            0);
  std::vector<std::string> generated, committed;
  for (const auto& e : fs::directory_iterator("generated"))
    generated.push_back(e.path().filename().string());
  for (const auto& e : fs::directory_iterator(QOR_SOURCE_DIR "/pack"))
    committed.push_back(e.path().filename().string());
  std::sort(generated.begin(), generated.end());
  std::sort(committed.begin(), committed.end());
  EXPECT_EQ(generated, committed);
  for (const std::string& name : generated) {
    SCOPED_TRACE(name);
    EXPECT_EQ(temp_dir::read("generated/" + name),
              temp_dir::read(QOR_SOURCE_DIR "/pack/" + name));
  }
  for (const char* pack : {"generated", QOR_SOURCE_DIR "/pack"}) {
    SCOPED_TRACE(pack);
    std::ostringstream out, err;
    EXPECT_EQ(check_pack(pack, check_format::text, out, err), 0) << out.str();
    EXPECT_EQ(out.str().find(": error: "), std::string::npos) << out.str();
  }
}

}  // namespace
