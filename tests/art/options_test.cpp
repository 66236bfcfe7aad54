// qorart's option table on argv arrays (check's, which is qorart's alone,
// on its command line in check/): each command takes its own options
// and no other, each value is checked, and what a command line asks for
// lands in the options record.
#include "art/options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "art/commands.h"

namespace {

struct parsed {
  int status;
  std::string out, err;
  art_options o;
};

parsed parse(const art_command& command, std::vector<std::string> args) {
  args.insert(args.begin(), command.name);
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  parsed p;
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  p.status =
      parse_options(static_cast<int>(args.size()), argv.data(), command, p.o);
  p.out = testing::internal::GetCapturedStdout();
  p.err = testing::internal::GetCapturedStderr();
  return p;
}

std::string first_line(const std::string& s) {
  return s.substr(0, s.find('\n'));
}

struct refused {
  const art_command* command;
  std::vector<std::string> args;
  std::string line;
};

TEST(ArtOptions, EachCommandRefusesWhatItDoesNotTake) {
  const std::vector<refused> cases = {
      {&png_command, {"-c", "16", "A"}, "qorart png: unknown option -c"},
      {&png_command, {"-b", "2400", "A"}, "qorart png: unknown option -b"},
      {&png_command, {"--window", "A"}, "qorart png: unknown option --window"},
      {&png_command, {"--json", "A"}, "qorart png: unknown option --json"},
      {&png_command, {"-f", "vga7", "A"}, "qorart png: bad value for -f: vga7"},
      {&png_command, {"-fvga", "A"}, "qorart png: bad value for -f: vga"},
      {&png_command, {"A", "-r30"}, "qorart png: bad value for -r: 30"},
      {&png_command, {"A", "-o"}, "qorart png: -o needs a value"},
      {&png_command, {"-o", "", "A"}, "qorart png: bad value for -o: "},
      {&png_command, {"--final"}, "qorart png: no FILE given"},
      {&text_command, {"-o", "x", "A"}, "qorart text: unknown option -o"},
      {&text_command, {"-c", "8", "A"}, "qorart text: bad value for -c: 8"},
      {&text_command, {"-f", "cga", "A"}, "qorart text: unknown option -f"},
      {&text_command,
       {"--scale", "2", "A"},
       "qorart text: unknown option --scale"},
      {&html_command,
       {"--scale", "2", "A"},
       "qorart html: unknown option --scale"},
      {&html_command,
       {"--dos-aspect", "A"},
       "qorart html: unknown option --dos-aspect"},
      {&png_command, {"-t", "rip", "A"}, "qorart png: bad value for -t: rip"},
      {&png_command, {"-w", "0", "A"}, "qorart png: bad value for -w: 0"},
      {&png_command, {"-w4097", "A"}, "qorart png: bad value for -w: 4097"},
      {&png_command, {"-w", "80x", "A"}, "qorart png: bad value for -w: 80x"},
      {&png_command,
       {"--scale=9", "A"},
       "qorart png: bad value for --scale: 9"},
      {&png_command,
       {"--scale", "0", "A"},
       "qorart png: bad value for --scale: 0"},
      {&show_command, {"-t", "bin", "A"}, "qorart show: unknown option -t"},
      {&info_command, {"-o", "x", "A"}, "qorart info: unknown option -o"},
      {&info_command, {}, "qorart info: no FILE given"},
      {&show_command, {"-b", "200", "A"}, "qorart show: bad value for -b: 200"},
      {&show_command,
       {"--baud=115201", "A"},
       "qorart show: bad value for --baud: 115201"},
      {&show_command,
       {"--scale", "0", "A"},
       "qorart show: bad value for --scale: 0"},
      {&show_command, {"--final", "A"}, "qorart show: unknown option --final"},
      {&show_command, {}, "qorart show: no FILE given"},
  };
  for (const refused& c : cases) {
    std::string line = c.command->name;
    for (const std::string& a : c.args) line += " " + a;
    SCOPED_TRACE(line);
    const parsed p = parse(*c.command, c.args);
    EXPECT_EQ(p.status, 2);
    EXPECT_EQ(first_line(p.err), c.line);
    EXPECT_EQ(p.err.substr(p.err.find('\n') + 1),
              "usage: qorart " + std::string(c.command->usage) + "\n");
    EXPECT_EQ(p.out, "");
  }
}

TEST(ArtOptions, WhatEachCommandTakesLandsInTheRecord) {
  parsed p = parse(png_command, {"-fcga", "A", "-r", "50", "--final", "--ice",
                                 "-o", "pictures", "B"});
  ASSERT_EQ(p.status, options_read) << p.err;
  EXPECT_EQ(p.o.reading.face, glyph_face::cga);
  EXPECT_EQ(p.o.reading.gallery.rows, 50);
  EXPECT_TRUE(p.o.reading.gallery.final_only);
  EXPECT_TRUE(p.o.reading.ice);
  EXPECT_EQ(p.o.output, "pictures");
  EXPECT_EQ(p.o.files, (std::vector<std::string>{"A", "B"}));

  for (const auto& [value, depth] :
       std::vector<std::pair<std::string, std::optional<colour_depth>>>{
           {"truecolor", colour_depth::truecolor},
           {"256", colour_depth::indexed256},
           {"16", colour_depth::basic16},
           {"none", std::nullopt}}) {
    p = parse(text_command, {"-c" + value, "A"});
    ASSERT_EQ(p.status, options_read) << p.err;
    EXPECT_EQ(p.o.colours, depth) << value;
  }

  p = parse(show_command,
            {"--window", "--scale=2", "-b2400", "-r50", "A", "--", "-B"});
  ASSERT_EQ(p.status, options_read) << p.err;
  EXPECT_EQ(p.o.host.host, host_choice::where::window);
  EXPECT_EQ(p.o.host.scale, 2);
  EXPECT_EQ(p.o.baud, 2400u);
  EXPECT_EQ(p.o.reading.gallery.rows, 50);
  EXPECT_EQ(p.o.files, (std::vector<std::string>{"A", "-B"}));

  // How the files are read, for every command that reads them.
  for (const art_command* c :
       {&png_command, &text_command, &html_command, &info_command}) {
    SCOPED_TRACE(c->name);
    p = parse(*c, {"--scene", "-t", "xb", "-w132", "--no-sauce", "A"});
    ASSERT_EQ(p.status, options_read) << p.err;
    EXPECT_EQ(p.o.reading.reading, art_reading::scene);
    EXPECT_EQ(p.o.reading.format, art_format::xbin);
    EXPECT_EQ(p.o.reading.width, 132);
    EXPECT_TRUE(p.o.reading.no_sauce);
    p = parse(*c, {"--gallery", "A"});
    EXPECT_EQ(p.o.reading.reading, art_reading::gallery);
  }
  p = parse(png_command, {"--scale", "8", "--no-dos-aspect", "-f", "ega", "A"});
  ASSERT_EQ(p.status, options_read) << p.err;
  EXPECT_EQ(p.o.png.scale, 8);
  EXPECT_EQ(p.o.reading.dos_aspect, false);
  EXPECT_EQ(p.o.reading.face, glyph_face::ega8);
  EXPECT_EQ(parse(png_command, {"A"}).o.reading.face, std::nullopt);
  EXPECT_EQ(parse(png_command, {"--dos-aspect", "A"}).o.reading.dos_aspect,
            true);
  p = parse(info_command, {"--json", "-fvga8", "A"});
  ASSERT_EQ(p.status, options_read) << p.err;
  EXPECT_TRUE(p.o.json);
  EXPECT_EQ(p.o.reading.face, glyph_face::vga8);
}

TEST(ArtOptions, HelpIsTheCommandsUsage) {
  for (const art_command* c : {&png_command, &text_command, &html_command,
                               &show_command, &info_command}) {
    for (const char* help : {"-h", "--help"}) {
      const parsed p = parse(*c, {"A", help});
      EXPECT_EQ(p.status, 0) << c->name << " " << help;
      EXPECT_EQ(first_line(p.out), "usage: qorart " + std::string(c->usage));
      EXPECT_EQ(p.err, "");
    }
  }
}

}  // namespace
