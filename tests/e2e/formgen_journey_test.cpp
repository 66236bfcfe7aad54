// formgen as an operator runs it, in both layouts, to a request form file
// checked byte for byte.
#include <string>
#include <vector>

#include "program_e2e.h"

namespace {

struct field {
  const char* typed;     // UTF-8, as the operator types it
  const char* stored;    // code page 437, as the file holds it
  const char* label_50;  // labels of the two file variants
  const char* label_25;
  int column, row_25;  // where the answer is echoed (rows_50: row + 22)
};

// Thirteen answers: one over its capacity, one ending in spaces, one
// empty, one with a letter outside ASCII.
const field fields[13] = {
    {"Night Owl BBS", "Night Owl BBS",
     "System Name      : ", "System Name            : ", 19, 2},
    {"Caf\u00e9 Soft 2.1", "Caf\x82 Soft 2.1",
     "BBS Software     : ", "BBS Software           : ", 20, 3},
    {"Yes, since 1992 and on", "Yes, since 1992",
     "BBS Registered?   : ", "BBS REgistered?        : ", 59, 3},
    {"Hoot  ", "Hoot  ", "Sysops Handle   : ", "Sysops Handle         : ", 13,
     4},
    {"", "", "Cosysop(s)        : ", "Cosysops               : ", 53, 4},
    {"(555) 010-0199", "(555) 010-0199",
     "BBS Number       : ", "BBS #                  : ", 13, 5},
    {"2400-14400", "2400-14400",
     "Supported Bauds  : ", "Baud rates             : ", 28, 6},
    {"340 MB", "340 MB", "Storage          : ", "Storage                : ", 15,
     7},
    {"EchoNet, ArtNet", "EchoNet, ArtNet",
     "Networks Carried : ", "Nets Carried           : ", 7, 9},
    {"None", "None", "Affiliations     : ", "Affiliations           : ", 7, 11},
    {"Free time", "Free time",
     "LD Caller Bonuses: ", "LD Bonuses             : ", 7, 13},
    {"First free line", "First free line", nullptr, nullptr, 7, 15},
    {"Second free line", "Second free line", nullptr, nullptr, 7, 16},
};

std::string expected_file(bool fifty) {
  std::string f;
  const auto line = [&](const std::string& s) { f += s + "\r\n"; };
  if (fifty) {
    line(" ");
    line("/\\-----------------------------/\\");
    line("      QOR ANSI REQUEST FORM      ");
    line("\\/-----------------------------\\/");
    line(" ");
  } else {
    line("/\\------------------------/\\");
    line("   QOR ANSI REQUEST FORM     ");
    line("\\/------------------------\\/");
    line(" ");
  }
  for (int i = 0; i < 11; ++i)
    line(std::string(fifty ? fields[i].label_50 : fields[i].label_25) +
         fields[i].stored);
  line(fifty ? "Additional Info:" : "Additional Information ");
  line(fields[11].stored);
  line(fields[12].stored);
  return f;
}

class FormgenE2E : public ProgramE2E {
 protected:
  // Waits for the cursor to stand at (column, row).
  bool cursor_at(int column, int row) {
    return term().wait_until([&] {
      return term().cursor_position() == std::make_pair(column, row);
    });
  }
};

class FormgenJourney : public FormgenE2E,
                       public testing::WithParamInterface<bool> {};

TEST_P(FormgenJourney, FillsInTheFormAndWritesItsVariant) {
  const bool fifty = GetParam();
  run_options o;
  o.rows = fifty ? 50 : 25;
  start(formgen_path, o);
  ASSERT_TRUE(wait_text_at(20, 6, "Can you display 50 line ANSi? (Y/N)"))
      << term().screen_text();
  EXPECT_EQ(term().cursor_position(), std::make_pair(36, 10));
  // In the standard colours from the start: the question in light blue.
  EXPECT_TRUE(wait_attr_at(20, 6, 0x09)) << term().screen_with_colours();
  // A wrong answer stays on screen and is asked again in the same place.
  type("x");
  keys({"Enter"});
  ASSERT_TRUE(wait_text_at(36, 10, "x"));
  EXPECT_TRUE(cursor_at(36, 10));
  type(fifty ? "yes" : "No thanks");
  keys({"Enter"});
  const int shift = fifty ? 22 : 0;
  ASSERT_TRUE(wait_text_at(7, 2 + shift, "System Name:"))
      << term().screen_text();
  ASSERT_TRUE(cursor_at(19, 2 + shift));
  // The header is in the file before the first answer.
  const std::string full = expected_file(fifty);
  ASSERT_TRUE(term().wait_until([&] {
    return read_file("QOR_REQ.FRM") == full.substr(0, fifty ? 111 : 94);
  })) << read_file("QOR_REQ.FRM");

  for (int i = 0; i < 13; ++i) {
    const field& f = fields[i];
    ASSERT_TRUE(cursor_at(f.column, f.row_25 + shift))
        << "answer " << i + 1 << " at " << term().cursor_position().first << ","
        << term().cursor_position().second;
    type(f.typed);
    if (*f.typed) {
      // Echoed as typed, all of it, in the colours the program found.
      const std::string shown = f.typed;
      ASSERT_TRUE(wait_text_at(f.column, f.row_25 + shift, shown))
          << term().screen_text();
      EXPECT_EQ(screen().attr(f.column, f.row_25 + shift), 0x07);
    }
    keys({"Enter"});
  }
  const int prompt_row = fifty ? 48 : 23;
  ASSERT_TRUE(wait_text_at(fifty ? 27 : 26, prompt_row,
                           "Hit [RETURN] to Continue", tmux_wait * 2))
      << term().screen_text();
  // The reply is read on the row below the prompt.
  EXPECT_TRUE(cursor_at(1, prompt_row + 1));
  EXPECT_EQ(read_file("QOR_REQ.FRM"), full);
  {
    const pane_screen s = screen();
    if (fifty) {
      EXPECT_EQ(s.text(3, 21, 56),
                "Send this file to one of the following QOR Support Sites");
    } else {
      EXPECT_EQ(s.text(3, 2, 56),
                "Send this file to one of the following QOR Support Sites");
    }
  }
  keys({"Enter"});
  expect_restored(0);
  EXPECT_EQ(read_file("QOR_REQ.FRM"), full);
  EXPECT_EQ(full.size(), (fifty ? 365u : 419u) + 13 + 13 + 15 + 6 + 14 + 10 +
                             6 + 15 + 4 + 9 + 15 + 16);
}

INSTANTIATE_TEST_SUITE_P(Layouts, FormgenJourney, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& p) {
                           return p.param ? "Rows50" : "Rows25";
                         });

// Ctrl-C in the middle of an answer: the program ends at once, and the
// file holds every line written before it, no more.
TEST_F(FormgenE2E, CtrlCWhileAnAnswerIsTypedKeepsTheLinesWritten) {
  start(formgen_path);
  ASSERT_TRUE(wait_text_at(20, 6, "Can you display 50 line ANSi? (Y/N)"))
      << term().screen_text();
  type("n");
  keys({"Enter"});
  ASSERT_TRUE(cursor_at(19, 2));
  type("Dusk Arcade");
  keys({"Enter"});
  ASSERT_TRUE(cursor_at(20, 3));
  type("WW");
  ASSERT_TRUE(cursor_at(22, 3));
  keys({"C-c"});
  expect_restored(255, "^C");
  EXPECT_EQ(read_file("QOR_REQ.FRM"),
            "/\\------------------------/\\\r\n"
            "   QOR ANSI REQUEST FORM     \r\n"
            "\\/------------------------\\/\r\n"
            " \r\n"
            "System Name            : Dusk Arcade\r\n");
}

}  // namespace
