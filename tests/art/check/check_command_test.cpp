// qorart check on its command line: the report of the folder given (or of
// the current one), its statuses, and what is not a check.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "art/check/check.h"
#include "support/temp_dir.h"
#include "tmux_session.h"

namespace {

namespace fs = std::filesystem;

struct result {
  int status;
  std::string out, err;
};

result qorart(std::vector<std::string> args) {
  args.insert(args.begin(), QOR_QORART);
  result r;
  r.status = run_command(args, &r.out, &r.err);
  return r;
}

std::string report_of(const std::string& dir, check_format format) {
  std::ostringstream out, err;
  check_pack(dir, format, out, err);
  return out.str();
}

TEST(CheckCommand, ReportsTheFolderGivenOrTheCurrentOne) {
  temp_dir dir;
  fs::copy(QOR_SOURCE_DIR "/pack", "pack");
  const std::string text = report_of("pack", check_format::text);
  ASSERT_NE(text, "");

  result r = qorart({"check", "pack"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, text);
  EXPECT_EQ(r.err, "");

  r = qorart({"check", "--json", "pack"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, report_of("pack", check_format::json));

  fs::current_path("pack");
  r = qorart({"check"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, text);
  r = qorart({"check", "--", "."});
  EXPECT_EQ(r.out, text);
}

TEST(CheckCommand, StatusOneWithAnErrorFinding) {
  temp_dir dir;
  const result r = qorart({"check", "."});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find("QOR-1193.NFO: error: missing"), std::string::npos)
      << r.out;
}

TEST(CheckCommand, WhatIsNoCheck) {
  temp_dir dir;
  struct usage_case {
    std::vector<std::string> args;
    std::string message;
  };
  const std::vector<usage_case> cases = {
      {{"check", "--bogus"}, "qorart check: unknown option --bogus\n"},
      {{"check", "-o", "x"}, "qorart check: unknown option -o\n"},
      {{"check", "--json=yes"}, "qorart check: --json takes no value\n"},
      {{"check", "a", "b"}, "qorart check: one DIR only\n"},
  };
  for (const usage_case& c : cases) {
    SCOPED_TRACE(c.args[1]);
    const result r = qorart(c.args);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, c.message + "usage: qorart check [--json] [DIR]\n");
  }
  for (const char* help : {"-h", "--help"}) {
    const result h = qorart({"check", help});
    EXPECT_EQ(h.status, 0);
    EXPECT_EQ(h.out, "usage: qorart check [--json] [DIR]\n");
  }
  const result r = qorart({"check", "absent"});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "qorart: absent: No such file or directory\n");

  // A report that cannot be written is no check.
  std::string err;
  EXPECT_EQ(
      run_command({"sh", "-c", std::string(QOR_QORART) + " check >/dev/full"},
                  nullptr, &err),
      2);
  EXPECT_EQ(err, "qorart: standard output: write error\n");
}

TEST(CheckCommand, HelpNamesTheCheck) {
  const result r = qorart({"--help"});
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.out.find("qorart check [--json] [DIR]"), std::string::npos)
      << r.out;
}

}  // namespace
