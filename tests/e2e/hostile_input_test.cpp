// Hostile and odd input: files that carry terminal control sequences,
// garbage, huge and empty files, odd names, too many files, odd text typed
// or pasted, keys mashed while the screen fades or slides. What a file holds
// is drawn as glyphs; the user's terminal (its title, clipboard and modes)
// never hears of it.
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "console/cp437.h"
#include "program_e2e.h"

namespace fs = std::filesystem;

namespace {

const std::string hidden_description =
    "\x1b[0;30;40mHostile\x1b[250D\r\n\x1b[0m";

class Hostile : public ProgramE2E {
 protected:
  void to_menu(const run_options& o = {}) {
    start(qorview_path, o);
    ASSERT_TRUE(wait_text_at(79, 11, "\u2500")) << term().screen_text();
    keys({"Space"});
    ASSERT_TRUE(wait_text_at(36, 24, "Press F1")) << term().screen_text();
  }
  // Amber Fox's file list.
  void open_artist_files() {
    keys({"Right", "Enter"});
    ASSERT_TRUE(wait_text_at(35, 8, "Amber Fox"));
    keys({"Enter"});
  }
  void quit() {
    escape();
    escape();
    ASSERT_TRUE(wait_screen([](const pane_screen& s) {
      return s.attr(29, 2) == 0x7F && s.blank(1, 5, 80, 21);
    })) << term().screen_text();
    escape();
    ASSERT_TRUE(wait_text("Are you sure? (yes/no)"));
    keys({"y"});
    expect_restored(0);
  }
};

struct hostile_file {
  const char* name;
  std::string payload;
  // Glyphs that must stand on the second row, as drawn.
  std::string shown;
};

class HostileArt : public Hostile,
                   public testing::WithParamInterface<hostile_file> {};

TEST_P(HostileArt, IsDrawnAsGlyphsAndReachesNoTerminal) {
  write_file("AF-HOST.QOR",
             hidden_description + GetParam().payload + "\r\nEND-OF-FILE");
  to_menu();
  open_artist_files();
  ASSERT_TRUE(wait_text_at(44, 12, "AF-HOST.QOR")) << term().screen_text();
  EXPECT_EQ(screen().text(59, 12, 7), "Hostile");
  keys({"Down", "Enter"});
  ASSERT_TRUE(wait_text("END-OF-FILE", tmux_wait * 2)) << term().screen_text();
  const pane_screen s = screen();
  EXPECT_EQ(s.row_text(2).substr(0, GetParam().shown.size()), GetParam().shown)
      << term().screen_text();
  expect_modes_untouched(true);
  EXPECT_FALSE(term().cursor_visible());
  keys({"Space"});
  ASSERT_TRUE(wait_text_at(44, 12, "AF-HOST.QOR")) << term().screen_text();
  expect_modes_untouched(true);
  quit();
}

std::string c1_bytes() {
  std::string s;
  for (int c = 0x80; c <= 0x9F; ++c) s += static_cast<char>(c);
  return s;
}

INSTANTIATE_TEST_SUITE_P(
    Files, HostileArt,
    testing::Values(
        hostile_file{"OscTitles", "\x1b]0;PWNED\x07\x1b]2;PWNED\x1b\\",
                     "\u2190]0;PWNED\u2190]2;PWNED\u2190\\"},
        hostile_file{"Osc52Clipboard", "\x1b]52;c;SGFja2Vk\x07",
                     "\u2190]52;c;SGFja2Vk"},
        hostile_file{"DcsStrings",
                     "\x1bP1$qm\x1b\\\x1bPtmux;\x1b\x1b]52;c;SGk=\x07\x1b\\",
                     "\u2190P1$qm\u2190\\\u2190Ptmux;\u2190\u2190]52;c;SGk="
                     "\u2190\\"},
        hostile_file{"ModeSwitches",
                     "\x1b[?1049l\x1b[?25h\x1b[?1000h\x1b[4h\x1b=\x1b[?1h",
                     "\u2190[?1049l\u2190[?25h\u2190[?1000h\u2190[4h\u2190="
                     "\u2190[?1h"},
        hostile_file{
            "C1Bytes",
            c1_bytes() + "\x9b?1049l\x9d"
                         "0;T\x9c",
            cp437_to_utf8(c1_bytes()) + "\u00a2?1049l\u00a50;T\u00a3"}),
    [](const testing::TestParamInfo<hostile_file>& p) {
      return std::string(p.param.name);
    });

TEST_F(Hostile, BellFloodRingsAndEscStopsIt) {
  write_file("AF-HOST.QOR", hidden_description + "BELLS" +
                                std::string(400, '\a') + "AFTER-BELLS");
  to_menu();
  open_artist_files();
  ASSERT_TRUE(wait_text_at(44, 12, "AF-HOST.QOR"));
  keys({"Down", "Enter"});
  ASSERT_TRUE(wait_text_at(1, 2, "BELLS"));
  // Bells are sounds: they draw nothing, and the terminal hears them.
  ASSERT_TRUE(term().wait_until(
      [&] { return term().pane_format("#{window_bell_flag}") == "1"; }));
  escape();
  keys({"Space"});
  ASSERT_TRUE(wait_text_at(44, 12, "AF-HOST.QOR")) << term().screen_text();
  EXPECT_EQ(term().screen_text().find("AFTER-BELLS"), std::string::npos);
  expect_modes_untouched(true);
  quit();
}

TEST_F(Hostile, BinaryGarbageAndATenMegabyteFileAreDrawnAndLeft) {
  std::mt19937 random(1193);
  std::string garbage;
  while (garbage.size() < 32768) {
    const char c = static_cast<char>(random() & 0xFF);
    if (c != '\a') garbage += c;  // bells take 75 ms each
  }
  write_file("AF-HOST.QOR", garbage);
  {
    std::ofstream big(path("AF-HUGE.QOR"), std::ios::binary);
    big << hidden_description;
    std::string line;
    for (int i = 0; i < 16; ++i)
      line += "\x1b[1;3" + std::to_string(i % 8) + "m\xdb\xb2\xb1\xb0";
    line += "\r\n";
    for (std::size_t n = 0; n < 10u * 1024 * 1024; n += line.size())
      big << line;
  }
  ASSERT_GE(fs::file_size(path("AF-HUGE.QOR")), 10u * 1024 * 1024);
  to_menu();
  open_artist_files();
  ASSERT_TRUE(wait_text_at(44, 13, "AF-HUGE.QOR")) << term().screen_text();
  keys({"Down", "Enter"});
  // Garbage: the list is left with Esc (or Esc is the final key) and one
  // more key.
  ASSERT_TRUE(wait_screen([](const pane_screen& s) {
    return s.text(44, 12, 11) != "AF-HOST.QOR";
  }));
  escape();
  keys({"Space"});
  ASSERT_TRUE(wait_text_at(44, 12, "AF-HOST.QOR")) << term().screen_text();
  expect_modes_untouched(true);
  // The big one streams; Esc stops it at once.
  keys({"Down", "Enter"});
  ASSERT_TRUE(wait_text("\u2588\u2593\u2592\u2591"));
  expect_modes_untouched(true);
  escape();
  keys({"Space"});
  ASSERT_TRUE(wait_text_at(44, 13, "AF-HUGE.QOR")) << term().screen_text();
  EXPECT_EQ(screen().attr(44, 13), 0x7F);
  quit();
}

TEST_F(Hostile, EmptyFileLongLinesAndOddNames) {
  write_file("AF-EMPTY.QOR", "");
  // A first line over 255 bytes: the description's end is cut off with it.
  write_file("AF-LONG.QOR", "\x1b[0;30;40mLong" + std::string(300, 'x') +
                                "\x1b[250D\r\n" + std::string(400, 'L') +
                                "\r\nLAST");
  write_file("AF\u00b7\u00b7DOT.QOR", hidden_description + "DOTTED");
  write_file(
      "AF\xfa"
      "RAW.QOR",
      "raw 0xFA name");
  write_file("AF-MUCH-TOO-LONG.QOR", "long name");
  to_menu();
  open_artist_files();
  // Sorted by name; a name of no code page 437 spelling and one over 12
  // characters are not there.
  ASSERT_TRUE(wait_text_at(44, 10, "AF-CITY.QOR")) << term().screen_text();
  const pane_screen s = screen();
  EXPECT_EQ(s.text(44, 11, 12), "AF-EMPTY.QOR");
  EXPECT_EQ(s.text(59, 11, 16), "<no description>");
  EXPECT_EQ(s.text(44, 12, 11), "AF-LONG.QOR");
  EXPECT_EQ(s.text(59, 12, 4), "    ");
  EXPECT_EQ(s.text(44, 13, 10), "AF-SUN.QOR");
  EXPECT_EQ(s.text(44, 14, 11), "AF\u00b7\u00b7DOT.QOR");
  EXPECT_EQ(s.text(59, 14, 7), "Hostile");
  EXPECT_FALSE(s.contains("RAW")) << term().screen_text();
  EXPECT_FALSE(s.contains("MUCH")) << term().screen_text();
  // The empty file: a blank screen, one key.
  keys({"Down", "Enter"});
  ASSERT_TRUE(wait_screen([](const pane_screen& p) {
    return p.blank(1, 1, 80, 25);
  })) << term().screen_text();
  keys({"Space"});
  ASSERT_TRUE(wait_attr_at(44, 11, 0x7F)) << term().screen_text();
  // Long lines wrap on the screen, whole: 310 bytes on rows 1-4, 400 on
  // rows 5-9 (the last one wraps the cursor to row 10 before the line end).
  keys({"Down", "Enter"});
  ASSERT_TRUE(wait_text_at(1, 11, "LAST")) << term().screen_text();
  EXPECT_EQ(screen().text(65, 4, 6), "\u2190[250D");
  for (int row = 5; row <= 9; ++row)
    EXPECT_EQ(screen().row_text(row), std::string(80, 'L')) << row;
  EXPECT_EQ(screen().row_text(10), "");
  keys({"Space"});
  ASSERT_TRUE(wait_attr_at(44, 12, 0x7F));
  // The dotted name opens.
  keys({"Down", "Down", "Enter"});
  ASSERT_TRUE(wait_text_at(1, 2, "DOTTED")) << term().screen_text();
  keys({"Space"});
  ASSERT_TRUE(wait_attr_at(44, 14, 0x7F));
  quit();
}

TEST_F(Hostile, MoreThan21FilesListTheFirst21) {
  for (int i = 0; i < 25; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "AF-%02d.QOR", i);
    write_file(name, hidden_description + name);
  }
  to_menu();
  open_artist_files();
  ASSERT_TRUE(wait_text("AF-00.QOR")) << term().screen_text();
  // Up from the first: the last of the list, the 21st name.
  keys({"Up"});
  ASSERT_TRUE(wait_text("AF-20.QOR")) << term().screen_text();
  const pane_screen s = screen();
  EXPECT_FALSE(s.contains("AF-21.QOR"));
  EXPECT_FALSE(s.contains("AF-CITY.QOR"));
  // Within the work area: the bar and the status box stand.
  EXPECT_EQ(s.text(4, 2, 11), "Information");
  EXPECT_EQ(s.text(36, 24, 8), "Press F1");
  keys({"Down"});
  ASSERT_TRUE(wait_text("AF-00.QOR")) << term().screen_text();
  quit();
}

// A pack in a big file area: thousands of other files around it.
TEST_F(Hostile, ArtIsFoundInADirectoryOfThousandsOfFiles) {
  for (int i = 0; i < 6000; ++i)
    write_file("Z" + std::to_string(i) + ".TXT", "");
  to_menu();
  open_artist_files();
  ASSERT_TRUE(wait_text_at(44, 12, "AF-CITY.QOR")) << term().screen_text();
  EXPECT_EQ(screen().text(44, 13, 10), "AF-SUN.QOR");
  quit();
}

TEST_F(Hostile, KeysMashedDuringFadesAndSlidesCountInOrder) {
  start(qorview_path);
  ASSERT_TRUE(wait_text_at(79, 11, "\u2500"));
  // During the fade: the first key ends the intro (its scan code is
  // ignored), the next two move the selection.
  keys({"Right", "Right", "Right"});
  ASSERT_TRUE(wait_attr_at(54, 2, 0x7F)) << term().screen_text();
  EXPECT_EQ(screen().attr(4, 2), 0x70);
  escape();  // Exit box, then no
  ASSERT_TRUE(wait_text("Are you sure? (yes/no)"));
  keys({"n"});
  ASSERT_TRUE(wait_screen([](const pane_screen& s) {
    return s.attr(74, 2) == 0x7F && s.blank(1, 5, 80, 21);
  }));
  // The slide: keys typed with Enter land in the file list.
  keys({"Left", "Left", "Enter"});
  ASSERT_TRUE(wait_text_at(35, 8, "Amber Fox"));
  keys({"Enter", "Down", "Down", "Down"});
  ASSERT_TRUE(wait_text_at(44, 13, "AF-SUN.QOR")) << term().screen_text();
  ASSERT_TRUE(wait_attr_at(44, 13, 0x7F));
  EXPECT_EQ(screen().attr(44, 12), 0x70);
  quit();
}

// Typed while the 50-row form fades in: the first answer.
TEST_F(ProgramE2E, KeysTypedDuringTheFormsFadeAreTheFirstAnswer) {
  run_options o;
  o.rows = 50;
  start(formgen_path, o);
  ASSERT_TRUE(wait_text_at(20, 6, "Can you display 50 line ANSi?"));
  type("y");
  keys({"Enter"});
  type("Mashed");
  keys({"Enter"});
  ASSERT_TRUE(term().wait_until([&] {
    return read_file("QOR_REQ.FRM").find("System Name      : Mashed\r\n") !=
           std::string::npos;
  })) << read_file("QOR_REQ.FRM");
  ASSERT_TRUE(wait_text_at(19, 24, "Mashed"));
  keys({"C-c"});
  expect_restored(255, "^C");
}

// Text typed and pasted into the form: letters of code page 437 are kept as
// their byte, others and broken UTF-8 are dropped, a pasted line end is
// Enter.
TEST_F(ProgramE2E, FormTakesTypedAndPastedTextAsCodePage437) {
  start(formgen_path);
  ASSERT_TRUE(wait_text_at(20, 6, "Can you display 50 line ANSi?"));
  type("n");
  keys({"Enter"});
  ASSERT_TRUE(wait_text_at(7, 2, "System Name:"));
  type("\u00dcber\u20ac\u00f8 \u00bd");  // U-umlaut, euro, o-slash, one half
  keys({"Enter"});
  {
    std::ofstream paste(dir + "/paste", std::ios::binary);
    paste << "Bad\xff\xfe"
             "UTF\xc3"
             "8\nPasted line\n";
  }
  term().tmux({"load-buffer", "-b", "p", dir + "/paste"});
  term().tmux({"paste-buffer", "-d", "-b", "p", "-t", term().target()});
  ASSERT_TRUE(term().wait_until([&] {
    return term().cursor_position() == std::make_pair(13, 4);
  })) << term().screen_text();
  for (int i = 3; i < 13; ++i) keys({"Enter"});
  ASSERT_TRUE(wait_text_at(26, 23, "Hit [RETURN] to Continue"));
  keys({"Enter"});
  expect_restored(0);
  const std::string form = read_file("QOR_REQ.FRM");
  EXPECT_NE(form.find("System Name            : \x9a"
                      "ber \xab\r\n"),
            std::string::npos)
      << form;
  EXPECT_NE(form.find("BBS Software           : BadUTF8\r\n"),
            std::string::npos)
      << form;
  EXPECT_NE(form.find("BBS REgistered?        : Pasted line\r\n"),
            std::string::npos)
      << form;
}

}  // namespace

namespace {

// Names carrying control bytes are no PC file names: they are not listed,
// so drawing the list can neither ring nor move anything, and nothing of
// them reaches the terminal.
TEST_F(Hostile, NamesWithControlBytesAreNotListed) {
  write_file("AF\x1b]2;T\a.QOR", hidden_description + "TITLED");
  std::filesystem::create_directory(path("AF\x1b[?47l.QOR"));
  write_file("AF\r\nCRLF.QOR", hidden_description + "LINES");
  to_menu();
  open_artist_files();
  ASSERT_TRUE(wait_text_at(44, 12, "AF-CITY.QOR")) << term().screen_text();
  const pane_screen s = screen();
  EXPECT_EQ(s.text(44, 13, 10), "AF-SUN.QOR");
  EXPECT_FALSE(s.contains("AF\u2190")) << term().screen_text();
  EXPECT_FALSE(s.contains("CRLF")) << term().screen_text();
  expect_modes_untouched(true);
  quit();
}

}  // namespace
