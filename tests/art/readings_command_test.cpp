// The readings on qorart's command line: the reading by name or option, the
// width from SAUCE or -w, the format by name, SAUCE type or -t, files that
// are not what their format says, the font SAUCE asks for, the aspect and
// the scale, show's refusals, and qorart info.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "art_support.h"
#include "qorart_program.h"
#include "readings/sauce_fixture.h"
#include "support/temp_dir.h"

using namespace art_support;
using qorart_program::is_png;
using qorart_program::qorart;
using qorart_program::result;
namespace fs = std::filesystem;

namespace {

#define E "\x1b"

// What text writes without colours, its lines.
std::vector<std::string> lines_of(const std::vector<std::string>& args) {
  std::vector<std::string> command = {"text", "-c", "none"};
  command.insert(command.end(), args.begin(), args.end());
  const result r = qorart(command);
  EXPECT_EQ(r.status, 0) << r.err;
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < r.out.size();) {
    const auto end = r.out.find('\n', at);
    std::string line = r.out.substr(at, end - at);
    line.erase(line.find_last_not_of(' ') + 1);
    lines.push_back(line);
    at = end + 1;
  }
  return lines;
}

std::string sauced(const std::string& art, sauce_fixture::fields f) {
  return art + "\x1a" + sauce_fixture::record(f);
}

class ReadingsCommand : public testing::Test {
 protected:
  temp_dir dir;
};

// A bare line feed: the gallery only moves down, the scene goes to the
// start of the next row. The pack's names are the gallery's.
TEST_F(ReadingsCommand, TheReadingByNameOrOption) {
  for (const char* name : {"A.ANS", "A.QOR", "QOR-1193.NFO", "B.nfo"})
    write_file(name, "ab\ncd");
  const std::vector<std::string> gallery = {"ab", "  cd"}, scene = {"ab", "cd"};
  EXPECT_EQ(lines_of({"A.ANS"}), scene);
  EXPECT_EQ(lines_of({"B.nfo"}), scene);
  EXPECT_EQ(lines_of({"A.QOR"}), gallery);
  EXPECT_EQ(lines_of({"QOR-1193.NFO"}), gallery);
  EXPECT_EQ(lines_of({"--gallery", "A.ANS"}), gallery);
  EXPECT_EQ(lines_of({"--scene", "A.QOR"}), scene);
}

TEST_F(ReadingsCommand, TheWidthFromSauceOrTheOption) {
  const std::string line(100, 'x');
  sauce_fixture::fields f;
  f.info[0] = 100;
  write_file("WIDE.ANS", sauced(line + "\r\n", f));
  EXPECT_EQ(lines_of({"WIDE.ANS"}), (std::vector<std::string>{line}));
  EXPECT_EQ(lines_of({"--no-sauce", "WIDE.ANS"}),
            (std::vector<std::string>{line.substr(0, 80), line.substr(80)}));
  EXPECT_EQ(lines_of({"-w", "60", "WIDE.ANS"}),
            (std::vector<std::string>{line.substr(0, 60), line.substr(60)}));
  // Without SAUCE, 80.
  write_file("PLAIN.ANS", line);
  EXPECT_EQ(lines_of({"PLAIN.ANS"}).size(), 2u);
  // The gallery's reading is 80 columns whatever SAUCE says.
  write_file("WIDE.QOR", sauced(line + "\r\n", f));
  EXPECT_EQ(lines_of({"WIDE.QOR"})[0], line.substr(0, 80));
}

// A file description is as wide as its widest row, unless a width is
// given.
TEST_F(ReadingsCommand, AFileDescriptionIsAsWideAsItsText) {
  write_file("FILE_ID.DIZ", "ab\r\nabcdefghij\r\nabc");
  write_file("NOT.TXT", "ab\r\nabcdefghij\r\nabc");
  const auto width = [](const std::vector<std::string>& args) {
    std::vector<std::string> command = {"png", "-o", "-"};
    command.insert(command.end(), args.begin(), args.end());
    return decode_png(qorart(command).out).width;
  };
  EXPECT_EQ(width({"FILE_ID.DIZ"}), 90);
  EXPECT_EQ(width({"-w", "80", "FILE_ID.DIZ"}), 720);
  EXPECT_EQ(width({"NOT.TXT"}), 720);
  EXPECT_EQ(lines_of({"FILE_ID.DIZ"}),
            (std::vector<std::string>{"ab", "abcdefghij", "abc"}));
}

// Two cells of BinaryText: a character and its attribute each.
TEST_F(ReadingsCommand, TheFormatByNameSauceTypeOrOption) {
  const std::string cells =
      "A\x1e"
      "B\x4f";
  write_file("TWO.BIN", cells);
  write_file("TWO.DAT", cells);
  sauce_fixture::fields binary;
  binary.data_type = 5;
  binary.file_type = 1;  // 2 columns
  write_file("TYPED.ANS", sauced(cells, binary));
  EXPECT_EQ(lines_of({"-w", "2", "TWO.BIN"}), (std::vector<std::string>{"AB"}));
  EXPECT_EQ(lines_of({"TYPED.ANS"}), (std::vector<std::string>{"AB"}));
  EXPECT_EQ(lines_of({"-t", "bin", "-w", "2", "TWO.DAT"}),
            (std::vector<std::string>{"AB"}));
  EXPECT_EQ(lines_of({"-t", "ansi", "TWO.BIN"}),
            (std::vector<std::string>{"A\u25b2BO"}));
  // The colours of the cells: yellow on blue, white on red.
  const result r = qorart({"text", "-c", "16", "-w", "2", "TWO.BIN"});
  EXPECT_EQ(r.out, E "[0;93;44mA" E "[97;41mB" E "[0m\n");
}

// A file that is not what its format says: one line, status 1, no picture
// left, the other files still done.
TEST_F(ReadingsCommand, AFileThatIsNotItsFormatIsSaidAndSkipped) {
  write_file("SHORT.XB", "XBIN");
  write_file("BAD.TND", "\x18TUNDRA24\x01\x00");
  write_file("GOOD.ANS", "good");
  for (const char* command : {"png", "html", "text"}) {
    SCOPED_TRACE(command);
    const result r = qorart({command, "SHORT.XB", "BAD.TND", "GOOD.ANS"});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(
        std::regex_match(r.err, std::regex("qorart: SHORT\\.XB: [a-z][^\n]*\n"
                                           "qorart: BAD\\.TND: [a-z][^\n]*\n")))
        << r.err;
  }
  EXPECT_FALSE(fs::exists("SHORT.XB.png"));
  EXPECT_FALSE(fs::exists("BAD.TND.html"));
  EXPECT_TRUE(is_png(read_file("GOOD.ANS.png")));
}

// A font qorart lacks: one line, the VGA's face, the picture still made.
TEST_F(ReadingsCommand, AFontQorartLacksIsSaid) {
  sauce_fixture::fields f;
  f.font = "Amiga Topaz 1+";
  write_file("AMIGA.ANS", sauced("x", f));
  const result r = qorart({"png", "AMIGA.ANS"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err,
            "qorart: AMIGA.ANS: SAUCE asks for the font \"Amiga Topaz 1+\", "
            "not one qorart has: drawn in IBM VGA\n");
  EXPECT_EQ(decode_png(read_file("AMIGA.ANS.png")).height, 16);
  f.font = "IBM EGA";
  write_file("EGA.ANS", sauced("x", f));
  EXPECT_EQ(qorart({"png", "EGA.ANS"}).err, "");
  const decoded_png ega = decode_png(read_file("EGA.ANS.png"));
  EXPECT_EQ(ega.width, 640);
  EXPECT_EQ(ega.height, 14);
}

// SAUCE's aspect stretches; the options force it either way. The scale
// makes each pixel a square.
TEST_F(ReadingsCommand, TheAspectAndTheScale) {
  sauce_fixture::fields f;
  f.flags = 0x08;  // the DOS aspect
  write_file("TALL.ANS", sauced(std::string(25 * 80, 'x'), f));
  write_file("SQUARE.ANS", std::string(25 * 80, 'x'));
  const auto size = [](const std::vector<std::string>& args) {
    std::vector<std::string> command = {"png", "-o", "-"};
    command.insert(command.end(), args.begin(), args.end());
    const decoded_png p = decode_png(qorart(command).out);
    return std::pair{p.width, p.height};
  };
  EXPECT_EQ(size({"TALL.ANS"}), std::pair(720, 540));
  EXPECT_EQ(size({"--no-dos-aspect", "TALL.ANS"}), std::pair(720, 400));
  EXPECT_EQ(size({"--dos-aspect", "-f", "vga8", "SQUARE.ANS"}),
            std::pair(640, 480));
  EXPECT_EQ(size({"--scale", "2", "SQUARE.ANS"}), std::pair(1440, 800));
}

// show plays ANSI of 80 columns or fewer; the rest it refuses before it
// takes the screen.
TEST_F(ReadingsCommand, ShowRefusesWhatItCannotStream) {
  write_file("PIC.BIN", "A\x1e");
  sauce_fixture::fields f;
  f.info[0] = 132;
  write_file("WIDE.ANS", sauced("x", f));
  const result r = qorart({"show", "PIC.BIN", "WIDE.ANS"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err,
            "qorart: PIC.BIN: a BinaryText picture is not a stream to play: "
            "draw it with qorart png or qorart html\n"
            "qorart: WIDE.ANS: 132 columns do not fit the screen: draw it "
            "with qorart png or qorart html\n");
}

TEST_F(ReadingsCommand, InfoSaysWhatSauceSaysAndWhatQorartDoes) {
  sauce_fixture::fields f;
  f.title = "Title";
  f.author = "Author";
  f.group = "Group";
  f.file_size = 1;
  f.info[0] = 100;
  f.flags = 0x13;
  f.font = "IBM VGA";
  f.comments = {"a comment"};
  write_file("ART.ANS", sauced("x", f));
  write_file("PACK.QOR", "x");
  const result r = qorart({"info", "ART.ANS", "PACK.QOR"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out,
            "ART.ANS\n"
            "  title     Title\n"
            "  author    Author\n"
            "  group     Group\n"
            "  date      1996-10-31\n"
            "  type      Character/ANSi\n"
            "  size      1 bytes\n"
            "  width     100\n"
            "  height    25\n"
            "  flags     19: iCE colours, 8-pixel cells, square pixels\n"
            "  font      IBM VGA\n"
            "  comments  1\n"
            "            a comment\n"
            "  drawn as  ANSI, the scene's reading, 100 columns, the vga8 "
            "face, iCE colours\n"
            "PACK.QOR\n"
            "  SAUCE     none\n"
            "  drawn as  ANSI, the gallery's reading, 80 columns, the vga9 "
            "face, blink\n");
  const result ignored = qorart({"info", "--no-sauce", "-w", "40", "ART.ANS"});
  EXPECT_NE(ignored.out.find("  SAUCE     ignored (--no-sauce)\n"),
            std::string::npos);
  EXPECT_NE(ignored.out.find("  drawn as  ANSI, the scene's reading, 40 "
                             "columns, the vga9 face, blink\n"),
            std::string::npos);

  const result json = qorart({"info", "--json", "ART.ANS", "missing"});
  EXPECT_EQ(json.status, 1);
  EXPECT_EQ(json.err, "qorart: missing: No such file or directory\n");
  EXPECT_EQ(json.out,
            "{\n  \"files\": [\n"
            "    {\"file\": \"ART.ANS\", \"sauce\": {\"title\": \"Title\", "
            "\"author\": \"Author\", \"group\": \"Group\", \"date\": "
            "\"19961031\", \"type\": \"Character/ANSi\", \"data_type\": 1, "
            "\"file_type\": 1, \"size\": 1, \"width\": 100, \"height\": 25, "
            "\"flags\": 19, \"font\": \"IBM VGA\", \"comments\": [\"a "
            "comment\"]}, \"sauce_ignored\": false, \"format\": \"ansi\", "
            "\"reading\": \"scene\", \"width\": 100, \"face\": \"vga8\", "
            "\"ice\": true, \"dos_aspect\": false, \"font_missing\": null}\n"
            "  ]\n}\n");
}

// Where the file itself decides how it is drawn (a header's width, font
// and colours, a description's widest row), info says what came out.
TEST_F(ReadingsCommand, InfoSaysHowAFileDrawsItself) {
  const std::string xbin_head("XBIN\x1a\x02\x00\x01\x00\x10", 10);
  struct drawn_case {
    std::string file, bytes, drawn;
  };
  const std::vector<drawn_case> cases = {
      {"ICE.XB",
       xbin_head + "\x08" +
           "A\x9e"
           "B\x4f",
       "XBin, the scene's reading, 2 columns, the vga9 face, iCE colours"},
      {"BLINK.XB",
       xbin_head + std::string(1, '\0') +
           "A\x9e"
           "B\x4f",
       "XBin, the scene's reading, 2 columns, the vga9 face, blink"},
      {"FONT.XB",
       std::string("XBIN\x1a\x01\x00\x01\x00\x08\x02", 11) +
           std::string(256 * 8, '\0') + "A\x07",
       "XBin, the scene's reading, 1 column, its own font in 8x8 cells, "
       "blink"},
      {"ART.ADF", "\x01" + std::string(192 + 4096, '\0') + std::string(80, 'A'),
       "ArtWorx, the scene's reading, 80 columns, its own font in 8x16 "
       "cells, iCE colours"},
      {"FILE_ID.DIZ", "ab\r\nabcdefghij\r\n",
       "ANSI, the scene's reading, 10 columns, the vga9 face, blink"},
      {"SHORT.XB", "XBIN",
       "XBin, the scene's reading, the format's own width, the vga9 face, "
       "blink\n            cannot be drawn: too short for an XBin header"},
  };
  for (const drawn_case& c : cases) {
    SCOPED_TRACE(c.file);
    write_file(c.file, c.bytes);
    const result r = qorart({"info", c.file});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out,
              c.file + "\n  SAUCE     none\n  drawn as  " + c.drawn + "\n");
  }
}

// Past the rows png and html keep, the picture is cut and says so; a wider
// picture keeps as many cells in fewer rows.
TEST_F(ReadingsCommand, TallPicturesAreCut) {
  std::string lines;
  for (int i = 0; i < 10050; ++i) lines += "x\r\n";
  write_file("TALL.ANS", lines);
  result r = qorart({"png", "-f", "cga", "TALL.ANS"});
  EXPECT_EQ(r.err, "qorart: TALL.ANS: picture cut at 10000 rows\n");
  EXPECT_EQ(decode_png(read_file("TALL.ANS.png")).height, 80000);
  r = qorart({"png", "-f", "cga", "-w", "160", "TALL.ANS"});
  EXPECT_EQ(r.err, "qorart: TALL.ANS: picture cut at 5000 rows\n");
  // Text keeps no picture: every row.
  EXPECT_EQ(lines_of({"TALL.ANS"}).size(), 10050u);
}

}  // namespace
