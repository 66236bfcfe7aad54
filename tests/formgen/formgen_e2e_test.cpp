// formgen as a user runs it: the real program in a terminal (tmux), typed
// at, its screen read back.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <utility>

#include "support/temp_dir.h"
#include "tmux_session.h"

namespace {

// Drives the built program, whose path comes from the macro QOR_FORMGEN, through a terminal
// session and judges it by screen text, cursor position, exit status and the form file. The
// program is a separate process, so the tests wait for signs on the screen to keep in step with
// it. command() builds the shell line that starts it in the fixture's directory, and the field
// table says what to type and where the cursor must stand first. The last test runs the program
// directly, without a session.
const std::string formgen = QOR_FORMGEN;
// A whole 50-row run spends about 14 s in its fades.
constexpr std::chrono::milliseconds fade_wait{30000};

// Positions count from 1 and hold for the 25-row form. The 50-row form has the same columns 22
// rows lower, so the first field moves from row 2 to row 24.
struct field {
  const char* typed;
  int column, row_25;
};
const field fields[13] = {
    {"Dusk Arcade", 19, 2}, {"WWIV", 20, 3},     {"Yes", 59, 3},
    {"Marlow", 13, 4},      {"none", 53, 4},     {"555-0100", 13, 5},
    {"2400-14400", 28, 6},  {"340 MB", 15, 7},   {"FidoNet", 7, 9},
    {"none", 7, 11},        {"no ratio", 7, 13}, {"first line", 7, 15},
    {"second line", 7, 16},
};

class FormgenE2E : public testing::Test {
 protected:
  void SetUp() override {
    // A skip in SetUp keeps the test body from running, so without tmux HelpAndVersion is skipped
    // too, though it opens no session.
    if (!tmux_session::available()) GTEST_SKIP() << "tmux is not installed";
  }
  // formgen in the test's directory, in a shell that prints its status
  // and stays, so the last screen can be read.
  std::string command() const {
    // The echo must follow formgen directly, because $? holds only the latest status. If cd fails,
    // formgen is not started and the status shown is that of cd.
    return "cd " + shell_quote(dir.path().string()) + " && " +
           shell_quote(formgen) + "; echo \"status=$?\"; exec sleep 60";
  }
  static bool cursor_at(const tmux_session& t, int column, int row) {
    // Polls, because one reading could come before the program has handled the last key.
    return t.wait_until(
        [&] { return t.cursor_position() == std::make_pair(column, row); });
  }

  // Outlives the session, which is a local of the test body and is destroyed before the fixture's
  // members.
  temp_dir dir;
};

TEST_F(FormgenE2E, FiftyRowRunWritesTheForm) {
  tmux_session t(command(), {.columns = 80, .rows = 50});
  ASSERT_TRUE(t.wait_for_text("Can you display 50 line ANSi? (Y/N)"))
      << t.screen_text();
  EXPECT_TRUE(cursor_at(t, 36, 10));
  // The standard colours from the start: the question in light blue.
  EXPECT_TRUE(t.wait_for_colours("38;2;85;85;255")) << t.screen_with_colours();
  // A line that does not begin with Y or N asks again in the same place.
  t.send_text("maybe");
  t.send_keys({"Enter"});
  // Seeing the whole word first proves the cursor had left the answer cell; only then does finding
  // it at column 36 again show a second attempt. The word stays visible because a retry does not
  // redraw.
  EXPECT_TRUE(t.wait_for_text("maybe"));
  EXPECT_TRUE(cursor_at(t, 36, 10));
  t.send_text("Yes please");
  t.send_keys({"Enter"});
  ASSERT_TRUE(t.wait_for_text("System Name:")) << t.screen_text();
  for (const field& f : fields) {
    ASSERT_TRUE(cursor_at(t, f.column, f.row_25 + 22)) << f.typed;
    t.send_text(f.typed);
    t.send_keys({"Enter"});
  }
  // Two fades come before this prompt, 64 steps of 30 ms and 64 of 60 ms, about 5.8 s together.
  // The fade after the reply takes another 6.4 s.
  ASSERT_TRUE(t.wait_for_text("Hit [RETURN] to Continue", fade_wait))
      << t.screen_text();
  EXPECT_NE(t.row(21).find("Send this file to one of the following QOR"),
            std::string::npos);
  EXPECT_TRUE(cursor_at(t, 1, 49));
  t.send_keys({"Enter"});
  ASSERT_TRUE(t.wait_for_text("status=0", fade_wait)) << t.screen_text();
  const std::string file =
      temp_dir::read((dir.path() / "QOR_REQ.FRM").string());
  // Only the 50-row header opens with a line holding a single space.
  EXPECT_EQ(file.substr(0, 4), " \r\n/");
  EXPECT_NE(file.find("\r\nBBS Registered?   : Yes\r\n"), std::string::npos);
  EXPECT_NE(file.find("\r\nAdditional Info:\r\nfirst line\r\nsecond line\r\n"),
            std::string::npos);
  // The empty form's 365 bytes already include labels and line ends. The typed answers add 92,
  // none being long enough to be cut, which gives 457.
  EXPECT_EQ(file.size(),
            365u + 11 + 4 + 3 + 6 + 4 + 8 + 10 + 6 + 7 + 4 + 8 + 10 + 11);
}

TEST_F(FormgenE2E, TwentyFiveRowRunWritesTheForm) {
  tmux_session t(command());
  ASSERT_TRUE(t.wait_for_text("Can you display 50 line ANSi? (Y/N)"))
      << t.screen_text();
  t.send_text("n");
  t.send_keys({"Enter"});
  ASSERT_TRUE(t.wait_for_text("System Name:"));
  for (const field& f : fields) {
    ASSERT_TRUE(cursor_at(t, f.column, f.row_25)) << f.typed;
    t.send_text(f.typed);
    t.send_keys({"Enter"});
  }
  ASSERT_TRUE(t.wait_for_text("Hit [RETURN] to Continue"));
  // Offset 25 in the row is column 26, and the prompt is 24 characters long.
  EXPECT_EQ(t.row(23).substr(25, 24), "Hit [RETURN] to Continue");
  EXPECT_TRUE(cursor_at(t, 1, 24));
  t.send_keys({"Enter"});
  ASSERT_TRUE(t.wait_for_text("status=0")) << t.screen_text();
  const std::string file =
      temp_dir::read((dir.path() / "QOR_REQ.FRM").string());
  EXPECT_EQ(file.substr(0, 30), "/\\------------------------/\\\r\n");
  EXPECT_NE(file.find("\r\nBBS REgistered?        : Yes\r\n"),
            std::string::npos);
  EXPECT_NE(
      file.find("\r\nAdditional Information \r\nfirst line\r\nsecond line\r\n"),
      std::string::npos);
}

TEST_F(FormgenE2E, ADeviceInPlaceOfTheFormEndsWithRuntimeError5) {
  // The link must exist before the session starts. The run is expected to stop when it creates the
  // file, after the question and before any answer is asked for.
  std::filesystem::create_symlink("/dev/full", dir.path() / "QOR_REQ.FRM");
  tmux_session t(command());
  ASSERT_TRUE(t.wait_for_text("Can you display 50 line ANSi? (Y/N)"))
      << t.screen_text();
  t.send_text("n");
  t.send_keys({"Enter"});
  ASSERT_TRUE(t.wait_for_text("status=5")) << t.screen_text();
  EXPECT_NE(t.screen_text().find("Runtime error 5 at create QOR_REQ.FRM.\n"
                                 "status=5"),
            std::string::npos)
      << t.screen_text();
}

TEST_F(FormgenE2E, CtrlCWhileAnAnswerIsTypedKeepsTheLinesWritten) {
  tmux_session t(command());
  ASSERT_TRUE(t.wait_for_text("Can you display 50 line ANSi? (Y/N)"))
      << t.screen_text();
  t.send_text("n");
  t.send_keys({"Enter"});
  ASSERT_TRUE(cursor_at(t, 19, 2));
  t.send_text("Dusk Arcade");
  t.send_keys({"Enter"});
  ASSERT_TRUE(cursor_at(t, 20, 3));
  t.send_text("WW");
  // Column 22 is two past the field's start, so both letters have been read before the interrupt
  // is sent.
  ASSERT_TRUE(cursor_at(t, 22, 3));
  t.send_keys({"C-c"});
  ASSERT_TRUE(t.wait_for_text("status=255")) << t.screen_text();
  EXPECT_NE(t.screen_text().find("^C\nstatus=255"), std::string::npos);
  // The unfinished second answer leaves nothing, not even its label, because a label and its
  // answer reach the file only after Enter.
  EXPECT_EQ(temp_dir::read((dir.path() / "QOR_REQ.FRM").string()),
            "/\\------------------------/\\\r\n"
            "   QOR ANSI REQUEST FORM     \r\n"
            "\\/------------------------\\/\r\n"
            " \r\n"
            "System Name            : Dusk Arcade\r\n");
}

TEST_F(FormgenE2E, HelpAndVersion) {
  std::string out, err;
  EXPECT_EQ(run_command({formgen, "--version"}, &out, &err), 0);
  EXPECT_EQ(out, "formgen " QOR_VERSION "\n");
  EXPECT_EQ(run_command({formgen, "--help"}, &out, &err), 0);
  EXPECT_NE(out.find("QOR_REQ.FRM"), std::string::npos) << out;
  // Without a terminal it refuses rather than garble anything.
  EXPECT_NE(run_command({formgen}, &out, &err), 0);
}

}  // namespace
