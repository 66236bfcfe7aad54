// qorart check on a small pack made here with one case of each finding,
// its report compared line for line; text and JSON; what the folder holds
// that the viewer cannot list or open.
#include "art/check/check.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "check_support.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using check_support::lines_of;
using check_support::sauce;

const std::string hidden = "\x1b[0;30;40m";
const std::string back = "\x1b[250D";

std::string described(const std::string& description, const std::string& art) {
  return hidden + description + back + "\r\n" + art;
}

// One case of each finding, with the documents, the gallery's lists and
// names the viewer cannot list.
void make_fixture_pack() {
  // Documents: an erase that takes the window, and bytes after the text;
  // one missing; one a folder.
  temp_dir::write("QOR-1193.NFO",
                  "News\r\n\x1b[0JMore\r\n\x1a"
                  "junk" +
                      sauce("News", "Quill", "QOR"));
  fs::create_directory("QOR-1193.SIT");

  // Amber Fox: what the interpreter does.
  temp_dir::write("AF-CLAMP.QOR", "\x1b[A\x1b[30B\x1b[D\x1b[90C\x1b[26;1H");
  temp_dir::write("AF-TEXT.QOR",
                  "\x1b[100m\x1b[?h\x1bM\x1b[1[\x1b[" + std::string(49, ';'));
  temp_dir::write("AF-ERASE.QOR", described("Erase", "\x1b[0J"));
  temp_dir::write("AF-SCRL.QOR", "\x1b[25;80HX");
  temp_dir::write("AF-WRAP.QOR", std::string(80, 'x') + "\r\n");
  temp_dir::write("AF-SAUCE.QOR", "art\x1a" + sauce("Art", "", "QOR"));
  temp_dir::write("af-open.qor", "\x1b[3");

  // Dune Walker: descriptions, and entries that do not open.
  temp_dir::write("DW-NODSC.QOR", "plain\r\n");
  temp_dir::write("DW-EMPTY.QOR", hidden + "\r\n");
  temp_dir::write("DW-LONGD.QOR",
                  described("A description longer than twenty", "art"));
  fs::create_directory("DW-DIR.QOR");
  fs::create_symlink("nowhere", "DW-LINK.QOR");

  // Zone 5: one file more than the list holds.
  for (int i = 1; i <= 22; ++i) {
    const std::string n = (i < 10 ? "0" : "") + std::to_string(i);
    temp_dir::write("Z5-" + n + ".QOR", described("Zone " + n, ""));
  }

  // ToRQuE: a name with characters the report must escape.
  temp_dir::write("TQ\"\\.QOR", described("Quoted", ""));

  // Names no artist or the listing takes.
  temp_dir::write("NOBODY.QOR", "x");
  temp_dir::write("AF-TOO-LONG-NAME.QOR", "x");
  temp_dir::write("AF\xff.QOR", "x");
  temp_dir::write("AF\xe2\x82\xac.QOR", "x");
  temp_dir::write("AF\x07.QOR", "x");
  temp_dir::write("README.markdown", "x");
}

std::vector<std::string> fixture_report() {
  std::vector<std::string> want = {
      "AF-CLAMP.QOR: note: listed for Amber Fox (af), file 1 of 7: "
      "\"<no description>\"",
      "AF-CLAMP.QOR: note: no description in its first line: the gallery "
      "shows \"<no description>\"",
      "AF-CLAMP.QOR: note: streams 23 bytes in 0.1 s at 2400 baud, 0.0 s at "
      "14400 baud",
      "AF-CLAMP.QOR:2: note: cursor move up held at row 1",
      "AF-CLAMP.QOR:7: note: cursor move down held at row 25",
      "AF-CLAMP.QOR:10: note: cursor move left held at column 1",
      "AF-CLAMP.QOR:15: note: cursor move right held at column 80",
      "AF-CLAMP.QOR:22: note: cursor position outside the 80x25 screen: "
      "ignored",
      "AF-ERASE.QOR: note: listed for Amber Fox (af), file 2 of 7: "
      "\"Erase\"",
      "AF-ERASE.QOR: note: streams 27 bytes in 0.1 s at 2400 baud, 0.0 s at "
      "14400 baud",
      "AF-ERASE.QOR:26: note: on a 50-row screen, ESC[0J or ESC[1J leaves "
      "the window at rows 1-25 for the rest of the view",
      "AF-SAUCE.QOR: note: listed for Amber Fox (af), file 3 of 7: "
      "\"<no description>\"",
      "AF-SAUCE.QOR: note: no description in its first line: the gallery "
      "shows \"<no description>\"",
      "AF-SAUCE.QOR: note: streams 3 bytes in 0.0 s at 2400 baud, 0.0 s at "
      "14400 baud",
      "AF-SAUCE.QOR:4: note: a SAUCE record after the end-of-text mark, "
      "never shown (title \"Art\", group \"QOR\")",
      "AF-SCRL.QOR: note: listed for Amber Fox (af), file 4 of 7: "
      "\"<no description>\"",
      "AF-SCRL.QOR: note: no description in its first line: the gallery "
      "shows \"<no description>\"",
      "AF-SCRL.QOR: note: streams 9 bytes in 0.0 s at 2400 baud, 0.0 s at "
      "14400 baud",
      "AF-SCRL.QOR:8: note: a character in the last cell of the screen "
      "scrolls it up a row at once, before the cursor moves on",
      "AF-TEXT.QOR: note: listed for Amber Fox (af), file 5 of 7: "
      "\"<no description>\"",
      "AF-TEXT.QOR: note: no description in its first line: the gallery "
      "shows \"<no description>\"",
      "AF-TEXT.QOR: note: streams 67 bytes in 0.3 s at 2400 baud, 0.0 s at "
      "14400 baud",
      "AF-TEXT.QOR:5: note: a parameter of three or more digits: the "
      "sequence is drawn as text at row 1, column 1",
      "AF-TEXT.QOR:8: note: a sequence with \"?\", which the viewer does not "
      "know: drawn as text at row 1, column 7",
      "AF-TEXT.QOR:11: note: ESC followed by \"M\", not \"[\": drawn as text "
      "at row 1, column 11",
      "AF-TEXT.QOR:15: note: \"[\" inside a sequence: the sequence is drawn "
      "as text at row 1, column 13",
      "AF-TEXT.QOR:66: note: a sequence of more than 48 parameter "
      "characters: drawn as text at row 1, column 17",
      "AF-TOO-LONG-NAME.QOR: error: its name is longer than 12 characters: "
      "the viewer never lists it",
      "AF-WRAP.QOR: note: listed for Amber Fox (af), file 6 of 7: "
      "\"<no description>\"",
      "AF-WRAP.QOR: note: no description in its first line: the gallery "
      "shows \"<no description>\"",
      "AF-WRAP.QOR: note: streams 82 bytes in 0.3 s at 2400 baud, 0.1 s at "
      "14400 baud",
      "AF-WRAP.QOR:81: note: a line end right after a character in column "
      "80: the cursor has already wrapped, so a row is skipped",
      "AF\\x07.QOR: error: its name holds a control character: the viewer "
      "never lists it",
      "AF\\xFF.QOR: error: its name is not valid UTF-8: the viewer never "
      "lists it",
      "AF\xe2\x82\xac.QOR: error: its name has a character code page 437 "
      "lacks: the viewer never lists it",
      "DV*.QOR: note: Dr. Vortex (dv) has no files: the gallery shows \"No "
      "ansi found\"",
      "DW-DIR.QOR: note: listed for Dune Walker (dw), file 1 of 5",
      "DW-DIR.QOR: error: a folder, not a file: choosing it shows "
      "\"DW-DIR.QOR not found\"",
      "DW-EMPTY.QOR: note: listed for Dune Walker (dw), file 2 of 5",
      "DW-EMPTY.QOR: note: an empty description: the gallery shows nothing "
      "beside the name",
      "DW-EMPTY.QOR: note: streams 12 bytes in 0.1 s at 2400 baud, 0.0 s at "
      "14400 baud",
      "DW-LINK.QOR: note: listed for Dune Walker (dw), file 3 of 5",
      "DW-LINK.QOR: error: missing: choosing it shows \"DW-LINK.QOR not "
      "found\"",
      "DW-LONGD.QOR: note: listed for Dune Walker (dw), file 4 of 5: \"A "
      "description longer\"",
      "DW-LONGD.QOR: note: a description of 32 characters: the gallery shows "
      "the first 20, \"A description longer\"",
      "DW-LONGD.QOR: note: streams 53 bytes in 0.2 s at 2400 baud, 0.0 s at "
      "14400 baud",
      "DW-NODSC.QOR: note: listed for Dune Walker (dw), file 5 of 5: \"<no "
      "description>\"",
      "DW-NODSC.QOR: note: no description in its first line: the gallery "
      "shows \"<no description>\"",
      "DW-NODSC.QOR: note: streams 7 bytes in 0.0 s at 2400 baud, 0.0 s at "
      "14400 baud",
      "GK*.QOR: note: Gecko (gk) has no files: the gallery shows \"No ansi "
      "found\"",
      "IG*.QOR: note: Iron Gauge (ig) has no files: the gallery shows \"No "
      "ansi found\"",
      "JX*.QOR: note: JiNX (jx) has no files: the gallery shows \"No ansi "
      "found\"",
      "NOBODY.QOR: error: starts with no artist's code: the gallery never "
      "lists it",
      "QOR-1193.MEM: error: missing: the Information view shows "
      "\"QOR-1193.MEM not found\"",
      "QOR-1193.NFO: note: streams 16 bytes in 0.1 s at 2400 baud, 0.0 s at "
      "14400 baud",
      "QOR-1193.NFO:9: note: ESC[0J or ESC[1J leaves the window at rows 1-25 "
      "for the rest of the view: the document runs over its frame",
      "QOR-1193.NFO:16: note: 4 bytes after the end-of-text mark (byte 26) "
      "are never shown",
      "QOR-1193.NFO:21: note: a SAUCE record after the end-of-text mark, "
      "never shown (title \"News\", author \"Quill\", group \"QOR\")",
      "QOR-1193.SIT: error: a folder, not a file: the Information view shows "
      "\"QOR-1193.SIT not found\"",
      "README.markdown: note: its name is longer than 12 characters: the "
      "viewer never lists it",
      "TQ\"\\\\.QOR: note: listed for ToRQuE (tq), file 1 of 1: \"Quoted\"",
      "TQ\"\\\\.QOR: note: streams 24 bytes in 0.1 s at 2400 baud, 0.0 s at "
      "14400 baud",
      "TT*.QOR: note: Tin Moth Tango (tt) has no files: the gallery shows "
      "\"No ansi found\"",
      "WR*.QOR: note: Wrangler (wr) has no files: the gallery shows \"No "
      "ansi found\"",
  };
  for (int i = 1; i <= 22; ++i) {
    const std::string n = (i < 10 ? "0" : "") + std::to_string(i);
    const std::string file = "Z5-" + n + ".QOR";
    if (i == 22) {
      want.push_back(file +
                     ": error: Zone 5 (z5)'s file 22: the gallery lists only "
                     "the first 21");
      continue;
    }
    want.push_back(file + ": note: listed for Zone 5 (z5), file " +
                   std::to_string(i) + " of 21: \"Zone " + n + "\"");
    want.push_back(file +
                   ": note: streams 25 bytes in 0.1 s at 2400 baud, 0.0 s at "
                   "14400 baud");
  }
  want.push_back(
      "af-open.qor: note: listed for Amber Fox (af), file 7 of 7: \"<no "
      "description>\"");
  want.push_back(
      "af-open.qor: note: no description in its first line: the gallery "
      "shows \"<no description>\"");
  want.push_back(
      "af-open.qor: note: streams 3 bytes in 0.0 s at 2400 baud, 0.0 s at "
      "14400 baud");
  want.push_back(
      "af-open.qor:0: note: ends inside an escape sequence: the next file "
      "shown goes on with it");
  return want;
}

TEST(CheckPack, FixturePackReportLineForLine) {
  temp_dir dir;
  make_fixture_pack();
  std::ostringstream out, err;
  const int status = check_pack(".", check_format::text, out, err);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(err.str(), "");
  const std::vector<std::string> got = lines_of(out.str());
  const std::vector<std::string> want = fixture_report();
  for (std::size_t i = 0; i < std::max(got.size(), want.size()); ++i) {
    SCOPED_TRACE("line " + std::to_string(i + 1));
    EXPECT_EQ(i < got.size() ? got[i] : "(none)",
              i < want.size() ? want[i] : "(none)");
  }
}

// What most changes a picture, once a file with its count and the first
// offset, in the text and in JSON: bare line feeds, bytes 12 and 11, each
// different sequence given up, a wrap scrolling in a coloured row, a SAUCE
// width other than 80, an artist's name the gallery never lists.
TEST(CheckPack, WhatChangesAPictureIsCountedFromItsFirstOffset) {
  temp_dir dir;
  temp_dir::write("AF-UNIX.QOR", "ab\ncd\nef\r\n");
  temp_dir::write("AF-DOS.QOR", "ab\r\ncd\n\ref");
  temp_dir::write("AF-CTRL.QOR",
                  "a\x0c"
                  "b\x0c"
                  "c\x0b"
                  "d");
  temp_dir::write("AF-SEQS.QOR",
                  "\x1b[?7h\x1b[1M\x1b[2M\x1b"
                  "7\x1bM\x1b"
                  "7");
  temp_dir::write("AF-BLUE.QOR", "\x1b[44m" + std::string(2081, 'x'));
  temp_dir::write("AF-BLACK.QOR", "\x1b[44m" + std::string(2001, 'x') +
                                      "\x1b[0m" + std::string(80, 'x'));
  temp_dir::write("AF-WIDE.QOR", "art\x1a" + sauce("", "", "", 160));
  for (const char* name :
       {"AF-NEW.ANS", "af-low.txt", "AF-A-LONG-NAME.ANS", "AFTER.TXT"})
    temp_dir::write(name, "x");
  struct counted {
    std::string file, kind;
    int64_t offset;  // -1: none
    int count;       // 0: not counted
    std::string line;
  };
  const std::vector<counted> cases = {
      {"AF-UNIX.QOR", "bare-line-feed", 2, 2,
       "AF-UNIX.QOR:2: note: a line feed without a carriage return: the next "
       "row goes on from column 3, not column 1 (Unix line ends make a "
       "staircase) (2 times, the first here)"},
      {"AF-CTRL.QOR", "clear-byte", 1, 2,
       "AF-CTRL.QOR:1: note: byte 12 (form feed) clears the screen: what was "
       "drawn before it is gone (2 times, the first here)"},
      {"AF-CTRL.QOR", "home-byte", 5, 1,
       "AF-CTRL.QOR:5: note: byte 11 (vertical tab) moves the cursor to row "
       "1, column 1"},
      {"AF-SEQS.QOR", "unknown-final", 2, 1,
       "AF-SEQS.QOR:2: note: a sequence with \"?\", which the viewer does "
       "not know: drawn as text at row 1, column 1"},
      {"AF-SEQS.QOR", "unknown-final", 8, 2,
       "AF-SEQS.QOR:8: note: a sequence with \"M\", which the viewer does "
       "not know: drawn as text at row 1, column 6 (2 times, the first "
       "here)"},
      {"AF-SEQS.QOR", "esc-without-bracket", 14, 2,
       "AF-SEQS.QOR:14: note: ESC followed by \"7\", not \"[\": drawn as "
       "text at row 1, column 14 (2 times, the first here)"},
      {"AF-SEQS.QOR", "esc-without-bracket", 16, 1,
       "AF-SEQS.QOR:16: note: ESC followed by \"M\", not \"[\": drawn as "
       "text at row 1, column 16"},
      {"AF-BLUE.QOR", "coloured-scroll", 2004, 2,
       "AF-BLUE.QOR:2004: note: a wrap at the bottom of the screen scrolls "
       "in a row in the current background, blue (a line end scrolls in "
       "black) (2 times, the first here)"},
      {"AF-BLACK.QOR", "coloured-scroll", 2004, 1,
       "AF-BLACK.QOR:2004: note: a wrap at the bottom of the screen scrolls "
       "in a row in the current background, blue (a line end scrolls in "
       "black)"},
      {"AF-WIDE.QOR", "sauce-width", 4, 0,
       "AF-WIDE.QOR:4: note: its SAUCE record says the art is 160 columns "
       "wide: the viewer draws it on 80"},
      {"AF-NEW.ANS", "not-qor", -1, 0,
       "AF-NEW.ANS: error: starts with the code of Amber Fox (af) but does "
       "not end in .QOR: the gallery never lists it"},
      {"af-low.txt", "not-qor", -1, 0,
       "af-low.txt: error: starts with the code of Amber Fox (af) but does "
       "not end in .QOR: the gallery never lists it"},
      {"AF-A-LONG-NAME.ANS", "not-qor", -1, 0,
       "AF-A-LONG-NAME.ANS: error: starts with the code of Amber Fox (af) "
       "but does not end in .QOR, and its name is longer than 12 "
       "characters: the gallery never lists it"},
  };
  std::ostringstream text, json, err;
  EXPECT_EQ(check_pack(".", check_format::text, text, err), 1);
  check_pack(".", check_format::json, json, err);
  const std::vector<std::string> lines = lines_of(text.str());
  const std::vector<std::string> records = lines_of(json.str());
  // A JSON finding: how its line starts (file, offset, level, kind) and
  // ends (its count, or the message's closing quote).
  const auto record_of = [&](const counted& c) {
    const std::string start =
        "    {\"file\": \"" + c.file + "\"" +
        (c.offset >= 0 ? ", \"offset\": " + std::to_string(c.offset) : "") +
        ", \"level\": \"" + (c.kind == "not-qor" ? "error" : "note") +
        "\", \"kind\": \"" + c.kind + "\"";
    const std::string end =
        c.count > 0 ? ", \"count\": " + std::to_string(c.count) + "}" : "\"}";
    return std::count_if(
        records.begin(), records.end(), [&](const std::string& r) {
          const std::string line =
              r.back() == ',' ? r.substr(0, r.size() - 1) : r;
          return line.rfind(start, 0) == 0 && line.size() >= end.size() &&
                 line.compare(line.size() - end.size(), end.size(), end) == 0;
        });
  };
  for (const counted& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), c.line), 1);
    EXPECT_EQ(record_of(c), 1);
  }
  // A line feed after a carriage return, and a name that only begins with
  // an artist's letters, are no findings.
  for (const std::string& line : lines) {
    EXPECT_FALSE(line.rfind("AF-DOS.QOR:", 0) == 0 &&
                 line.find("line feed") != std::string::npos)
        << line;
    EXPECT_NE(line.rfind("AFTER.TXT", 0), 0u) << line;
  }
}

TEST(CheckPack, LeavesTheCurrentDirectoryAsItWas) {
  temp_dir dir;
  fs::create_directory("pack");
  const fs::path before = fs::current_path();
  std::ostringstream out, err;
  check_pack("pack", check_format::text, out, err);
  EXPECT_EQ(fs::current_path(), before);
}

TEST(CheckPack, CannotCheckWhatIsNoFolder) {
  temp_dir dir;
  temp_dir::write("plain", "x");
  for (const char* name : {"absent", "plain"}) {
    SCOPED_TRACE(name);
    std::ostringstream out, err;
    EXPECT_EQ(check_pack(name, check_format::text, out, err), 2);
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(err.str().rfind(std::string("qorart: ") + name + ": ", 0), 0u)
        << err.str();
  }
}

TEST(CheckPack, AnEmptyFolderMissesItsDocumentsAndArt) {
  temp_dir dir;
  std::ostringstream out, err;
  EXPECT_EQ(check_pack(".", check_format::text, out, err), 1);
  const std::vector<std::string> got = lines_of(out.str());
  ASSERT_EQ(got.size(), 13u);
  EXPECT_EQ(got[0],
            "AF*.QOR: note: Amber Fox (af) has no files: the gallery shows "
            "\"No ansi found\"");
  EXPECT_EQ(got[6],
            "QOR-1193.MEM: error: missing: the Information view shows "
            "\"QOR-1193.MEM not found\"");
}

// A document named in another case is still found, as the viewer finds it.
TEST(CheckPack, DocumentsAreFoundInAnyCase) {
  temp_dir dir;
  temp_dir::write("qor-1193.nfo", "news");
  std::ostringstream out, err;
  check_pack(".", check_format::text, out, err);
  EXPECT_NE(out.str().find("QOR-1193.NFO: note: streams 4 bytes"),
            std::string::npos)
      << out.str();
}

}  // namespace
