// Every way out of the programs gives the user's terminal back whole: the
// settings as before, the normal screen with what was printed before, the
// cursor shown, no mode left on, and no typed-ahead input for the shell.
#include <signal.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <thread>

#include "program_e2e.h"

namespace {

enum class moment { intro_fade, streaming_art, form_prompt, closing_fade };
enum class way_out { ctrl_c, sigterm, sighup, sigsegv };

struct exit_case {
  moment when;
  way_out how;
};

std::string name_of(moment m) {
  switch (m) {
    case moment::intro_fade:
      return "DuringTheIntroFade";
    case moment::streaming_art:
      return "WhileArtStreams";
    case moment::form_prompt:
      return "AtTheFormPrompt";
    case moment::closing_fade:
      return "DuringTheFormsClosingFade";
  }
  return "";
}

std::string name_of(way_out w) {
  switch (w) {
    case way_out::ctrl_c:
      return "CtrlC";
    case way_out::sigterm:
      return "Sigterm";
    case way_out::sighup:
      return "Sighup";
    case way_out::sigsegv:
      return "Sigsegv";
  }
  return "";
}

void PrintTo(const exit_case& c, std::ostream* os) {
  *os << name_of(c.how) << " " << name_of(c.when);
}

// An art file far longer than the screen: it streams for a good while.
std::string long_art() {
  std::string s = "\x1b[0;30;40mLong one\x1b[250D\r\n";
  for (int i = 0; s.size() < 4000000; ++i)
    s += "\x1b[1;3" + std::to_string(i % 8) + "mSTREAMING ROW " +
         std::to_string(i) + " \xdb\xdb\xb2\xb1\xb0\r\n";
  return s;
}

// What the shell prints for a program a signal ended: the only line between
// the one printed before and the exit status.
std::string shell_report(int sig) { return strsignal(sig); }

class ExitPaths : public ProgramE2E,
                  public testing::WithParamInterface<exit_case> {
 protected:
  void reach(moment m) {
    switch (m) {
      case moment::intro_fade:
        start(qorview_path);
        // The intro's first frame: drawn, still dark.
        ASSERT_TRUE(wait_text_at(79, 11, "\u2500"));
        break;
      case moment::streaming_art:
        write_file("AF-LONG.QOR", long_art());
        start(qorview_path);
        ASSERT_TRUE(wait_text_at(79, 11, "\u2500"));
        keys({"Space"});
        ASSERT_TRUE(wait_text_at(36, 24, "Press F1"));
        keys({"Right", "Enter"});
        ASSERT_TRUE(wait_text_at(35, 8, "Amber Fox"));
        keys({"Enter"});
        ASSERT_TRUE(wait_text_at(44, 11, "AF-CITY.QOR"));
        keys({"Down", "Enter"});
        ASSERT_TRUE(wait_text("STREAMING ROW"));
        break;
      case moment::form_prompt:
        start(formgen_path);
        ASSERT_TRUE(wait_text_at(20, 6, "Can you display 50 line ANSi?"));
        break;
      case moment::closing_fade: {
        run_options o;
        o.rows = 50;
        start(formgen_path, o);
        ASSERT_TRUE(wait_text_at(20, 6, "Can you display 50 line ANSi?"));
        type("y");
        keys({"Enter"});
        ASSERT_TRUE(wait_text_at(7, 24, "System Name:"));
        for (int i = 0; i < 13; ++i) keys({"Enter"});
        ASSERT_TRUE(wait_text("Hit [RETURN] to Continue", tmux_wait * 2));
        keys({"Enter"});  // the last fade, 6.4 seconds long
        break;
      }
    }
  }
};

TEST_P(ExitPaths, GiveTheTerminalBack) {
  const exit_case c = GetParam();
  reach(c.when);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(program_running());
  // Keys typed ahead belong to the program, never to the shell after it.
  if (c.when != moment::form_prompt) {
    type("echo typed-ahead");
    // Let tmux hand the keys to the terminal before the signal flies; keys
    // typed after the program ended would be the shell's by right.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
  switch (c.how) {
    case way_out::ctrl_c:
      keys({"C-c"});
      expect_restored(255, "^C");
      break;
    case way_out::sigterm:
      ASSERT_EQ(kill(program_pid(), SIGTERM), 0);
      expect_restored(128 + SIGTERM, shell_report(SIGTERM));
      break;
    case way_out::sighup:
      ASSERT_EQ(kill(program_pid(), SIGHUP), 0);
      expect_restored(128 + SIGHUP, shell_report(SIGHUP));
      break;
    case way_out::sigsegv:
      ASSERT_EQ(kill(program_pid(), SIGSEGV), 0);
      expect_restored(128 + SIGSEGV, shell_report(SIGSEGV));
      break;
  }
  EXPECT_EQ(term().screen_text().find("typed-ahead"), std::string::npos);
}

std::vector<exit_case> all_cases() {
  std::vector<exit_case> v;
  for (moment m : {moment::intro_fade, moment::streaming_art,
                   moment::form_prompt, moment::closing_fade})
    for (way_out w :
         {way_out::ctrl_c, way_out::sigterm, way_out::sighup, way_out::sigsegv})
      v.push_back({m, w});
  return v;
}

INSTANTIATE_TEST_SUITE_P(Ways, ExitPaths, testing::ValuesIn(all_cases()),
                         [](const testing::TestParamInfo<exit_case>& p) {
                           return name_of(p.param.how) + name_of(p.param.when);
                         });

// The two ends a program gives itself: a normal end and the fatal I/O stop.
TEST_F(ProgramE2E, NormalEndGivesTheTerminalBack) {
  start(formgen_path);
  ASSERT_TRUE(wait_text_at(20, 6, "Can you display 50 line ANSi?"));
  type("n");
  keys({"Enter"});
  ASSERT_TRUE(wait_text_at(7, 2, "System Name:"));
  for (int i = 0; i < 13; ++i) keys({"Enter"});
  ASSERT_TRUE(wait_text_at(26, 23, "Hit [RETURN] to Continue"));
  keys({"Enter"});
  expect_restored(0);
}

TEST_F(ProgramE2E, FatalStopGivesTheTerminalBackWithItsMessage) {
  std::filesystem::create_directory(path("QORVIEW.CFG"));
  start(qorview_path);
  ASSERT_TRUE(wait_text_at(79, 11, "\u2500"));
  keys({"Space"});
  ASSERT_TRUE(wait_text_at(36, 24, "Press F1"));
  // Save Options: a folder stands where the setting goes.
  keys({"Right", "Right", "Enter", "Up", "Enter"});
  expect_restored(5, "Runtime error 5 at open QORVIEW.CFG.");
}

}  // namespace

namespace {

// Stopped from outside: the user's terminal while stopped, the program's
// screen again, whole, when it goes on.
TEST_F(ProgramE2E, StopAndContinueHandTheTerminalOverAndBack) {
  start(qorview_path);
  ASSERT_TRUE(wait_text_at(79, 11, "\u2500"));
  keys({"Space"});
  ASSERT_TRUE(wait_text_at(36, 24, "Press F1"));
  ASSERT_EQ(kill(program_pid(), SIGTSTP), 0);
  ASSERT_TRUE(term().wait_until([&] {
    return term().pane_format("#{alternate_on} #{cursor_flag}") == "0 1";
  }));
  EXPECT_TRUE(wait_text("before-marker"));
  std::string settings;
  run_command({"stty", "-F", term().pane_format("#{pane_tty}"), "-g"},
              &settings, nullptr);
  EXPECT_EQ(settings, read_file(dir + "/before"));
  ASSERT_EQ(kill(program_pid(), SIGCONT), 0);
  ASSERT_TRUE(wait_text_at(36, 24, "Press F1")) << term().screen_text();
  EXPECT_EQ(term().pane_format("#{alternate_on}"), "1");
  keys({"Right"});
  ASSERT_TRUE(wait_attr_at(29, 2, 0x7F)) << term().screen_text();
  escape();
  ASSERT_TRUE(wait_text("Are you sure? (yes/no)"));
  keys({"y"});
  expect_restored(0);
}

}  // namespace

namespace {

// Not on a terminal: one line on stderr, status 1, nothing on stdout and
// no file touched.
TEST(ProgramsOffTerminal, RefuseWithOneLine) {
  // With a display at hand they would open a window instead.
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  for (const std::string& program : {qorview_path, formgen_path}) {
    std::string out, err;
    EXPECT_EQ(run_command({program}, &out, &err), 1) << program;
    EXPECT_EQ(out, "");
    EXPECT_NE(err.find("terminal"), std::string::npos) << err;
    EXPECT_EQ(err.find('\n'), err.size() - 1) << err;
  }
}

}  // namespace

namespace {

// -h, --help and --version need no terminal: each answers on stdout, status 0.
TEST(ProgramsOffTerminal, AnswerHelpAndVersion) {
  struct {
    const std::string& path;
    std::string name, in_help;
  } const programs[] = {{qorview_path, "qorview", "QORVIEW.CFG"},
                        {formgen_path, "formgen", "QOR_REQ.FRM"}};
  for (const auto& p : programs) {
    std::string version, help, err;
    EXPECT_EQ(run_command({p.path, "--version"}, &version, &err), 0) << p.name;
    EXPECT_EQ(version, p.name + " " QOR_VERSION "\n");
    for (const char* option : {"-h", "--help"}) {
      EXPECT_EQ(run_command({p.path, option}, &help, &err), 0) << p.name;
      EXPECT_EQ(help.rfind("usage: " + p.name, 0), 0u) << help;
      EXPECT_NE(help.find(p.in_help), std::string::npos) << help;
      EXPECT_EQ(err, "") << p.name;
    }
  }
}

}  // namespace
