// What a user types or pastes: a character whose glyph is one of the
// control range (the note, the face, the heart) is no key, so it can never
// end an answer early or wipe what was typed.
#include <string>

#include "program_e2e.h"

namespace {

TEST_F(ProgramE2E, ControlRangeGlyphsTypedIntoTheFormAreDropped) {
  start(formgen_path);
  ASSERT_TRUE(wait_text_at(20, 6, "Can you display 50 line ANSi?"));
  type("n");
  keys({"Enter"});
  ASSERT_TRUE(wait_text_at(7, 2, "System Name:"));
  // The note is Enter's byte, the face Ctrl-A's, the heart Ctrl-C's, the
  // inverse bullet Backspace's; then every other glyph of the control range.
  type(
      "AB\u266aCD\u263aEF\u2665G\u25d8H"
      "\u263b\u2666\u2663\u2660\u2022\u25cb\u25d9\u2642\u2640\u266b\u263c"
      "\u25ba\u25c4\u2195\u203c\u00b6\u00a7\u25ac\u21a8\u2191\u2193\u2192"
      "\u2190\u221f\u2194\u25b2\u25bcI");
  ASSERT_TRUE(wait_text_at(19, 2, "ABCDEFGHI")) << term().screen_text();
  keys({"Enter"});
  type("second");
  ASSERT_TRUE(wait_text_at(20, 3, "second"));
  for (int i = 0; i < 12; ++i) keys({"Enter"});
  ASSERT_TRUE(wait_text_at(26, 23, "Hit [RETURN] to Continue"));
  keys({"Enter"});
  expect_restored(0);
  const std::string form = read_file("QOR_REQ.FRM");
  EXPECT_NE(form.find("System Name            : ABCDEFGHI\r\n"
                      "BBS Software           : second\r\n"),
            std::string::npos)
      << form;
}

}  // namespace
