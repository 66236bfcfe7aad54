// A pack folder named on the command line, as a file manager's "Open with"
// gives it: the programs work there as they work in the current directory,
// and a name that is no folder is refused before the terminal is touched.
#include <filesystem>
#include <string>

#include "program_e2e.h"

namespace fs = std::filesystem;

namespace {

class PackFolder : public ProgramE2E {
 protected:
  // Somewhere else to start from: an empty folder beside the pack copy.
  std::string elsewhere() const {
    const std::string e = dir + "/elsewhere";
    fs::create_directories(e);
    return e;
  }
};

TEST_F(PackFolder, QorviewShowsAndSavesInTheFolderNamed) {
  run_options o;
  o.folder = elsewhere();
  o.arguments = {"../pack"};  // counted from where it was started
  start(qorview_path, o);
  ASSERT_TRUE(wait_text_at(79, 11, "\u2500")) << term().screen_text();
  keys({"Space"});
  ASSERT_TRUE(wait_text_at(36, 24, "Press F1")) << term().screen_text();
  // The pack's documents...
  keys({"Down", "Enter"});
  ASSERT_TRUE(wait_text_at(25, 24, "Current QOR News & Information"))
      << term().screen_text();
  // Paged to its end, one key a page.
  for (int page = 0; page < 20 && !wait_text_at(36, 24, "Press F1",
                                                std::chrono::milliseconds(300));
       ++page)
    keys({"Space"});
  ASSERT_TRUE(wait_text_at(36, 24, "Press F1")) << term().screen_text();
  escape();
  // ...its art files...
  keys({"Right", "Enter"});
  ASSERT_TRUE(wait_text_at(35, 8, "Amber Fox")) << term().screen_text();
  keys({"Enter"});
  ASSERT_TRUE(wait_screen([](const pane_screen& s) {
    return s.contains("AF-CITY.QOR") && s.contains("AF-SUN.QOR");
  })) << term().screen_text();
  escape();
  escape();
  ASSERT_TRUE(wait_attr_at(29, 2, 0x7F)) << term().screen_text();
  // ...and its configuration.
  keys({"Right", "Enter", "Up", "Enter"});
  ASSERT_TRUE(term().wait_until([&] {
    return read_file("QORVIEW.CFG") == "LINES=25\r\n";
  })) << read_file("QORVIEW.CFG");
  escape();
  escape();
  ASSERT_TRUE(wait_text("Are you sure? (yes/no)")) << term().screen_text();
  keys({"y"});
  expect_restored(0);
  EXPECT_TRUE(fs::is_empty(o.folder));
}

TEST_F(PackFolder, FormgenWritesTheFormInTheFolderNamed) {
  fs::remove_all(work);
  fs::create_directory(work);
  run_options o;
  o.folder = elsewhere();
  o.arguments = {work};
  start(formgen_path, o);
  ASSERT_TRUE(wait_text_at(20, 6, "Can you display 50 line ANSi?"));
  type("n");
  keys({"Enter"});
  ASSERT_TRUE(wait_text_at(7, 2, "System Name:")) << term().screen_text();
  for (int i = 0; i < 13; ++i) keys({"Enter"});
  ASSERT_TRUE(wait_text_at(26, 23, "Hit [RETURN] to Continue"))
      << term().screen_text();
  keys({"Enter"});
  expect_restored(0);
  // The form with every answer empty.
  EXPECT_EQ(read_file("QOR_REQ.FRM").size(), 419u);
  EXPECT_TRUE(fs::is_empty(o.folder));
}

struct refused_folder {
  const char* program;  // "qorview" or "formgen"
  const char* name;     // in the pack copy
  const char* reason;
};

void PrintTo(const refused_folder& c, std::ostream* os) {
  *os << c.program << " " << c.name;
}

class RefusedFolder : public PackFolder,
                      public testing::WithParamInterface<refused_folder> {};

TEST_P(RefusedFolder, IsOneLineAndStatusOneWithTheTerminalUntouched) {
  const refused_folder& c = GetParam();
  run_options o;
  o.arguments = {c.name};
  start(std::string(c.program) == "qorview" ? qorview_path : formgen_path, o);
  expect_restored(1, std::string(c.program) + ": " + c.name + ": " + c.reason);
  // Not one control sequence: the program never set the terminal up.
  const std::string out = read_file(dir + "/output");
  const std::string mine =
      out.substr(0, out.find("status=")).substr(out.find("before-marker"));
  EXPECT_EQ(mine.find('\x1b'), std::string::npos) << mine;
}

INSTANTIATE_TEST_SUITE_P(
    MissingOrNotAFolder, RefusedFolder,
    testing::Values(
        refused_folder{"qorview", "NO-PACK", "No such file or directory"},
        refused_folder{"qorview", "AF-CITY.QOR", "Not a directory"},
        refused_folder{"formgen", "NO-PACK/DEEPER",
                       "No such file or directory"},
        refused_folder{"formgen", "QOR-1193.NFO", "Not a directory"}),
    [](const testing::TestParamInfo<refused_folder>& p) {
      return std::string(p.param.program) + "_" +
             (std::string(p.param.reason) == "Not a directory" ? "File"
                                                               : "Missing");
    });

// The command line, read before anything else (no terminal needed to say
// what is wrong): the status and the first line said, and after a mistake
// the usage on standard error.
TEST(CommandLine, EachProgramReadsItsCommandLineTheSameWay) {
  struct line_case {
    std::vector<std::string> args;
    int status;
    std::string first;  // "NAME" stands for the program's name
  };
  const std::vector<line_case> cases = {
      {{"-h"}, 0, "usage: NAME [--window | --terminal] [--scale N]"},
      {{"--help"}, 0, "usage: NAME [--window | --terminal] [--scale N]"},
      {{"--version"}, 0, "NAME " QOR_VERSION},
      {{"-x"}, 2, "NAME: unknown option -x"},
      {{"--no-such-option"}, 2, "NAME: unknown option --no-such-option"},
      {{"--scale"}, 2, "NAME: --scale needs a value"},
      {{"--scale=0"}, 2, "NAME: bad value for --scale: 0"},
      {{"--window=yes"}, 2, "NAME: --window takes no value"},
      {{".", "."}, 2, "NAME: one DIR only"},
      {{"-"}, 1, "NAME: -: No such file or directory"},
      {{"--", "-h"}, 1, "NAME: -h: No such file or directory"},
  };
  for (const std::string& program : {qorview_path, formgen_path}) {
    const std::string name = fs::path(program).filename().string();
    for (const line_case& c : cases) {
      std::vector<std::string> argv = {program};
      argv.insert(argv.end(), c.args.begin(), c.args.end());
      std::string out, err;
      const int status = run_command(argv, &out, &err);
      std::string first = c.first;
      first.replace(first.find("NAME"), 4, name);
      const std::string& said = c.status == 0 ? out : err;
      EXPECT_EQ(status, c.status) << name << " " << c.args[0];
      // A usage line goes on after the words both programs' lines share.
      const std::string line = said.substr(0, said.find('\n'));
      EXPECT_EQ(c.status == 0 ? line.substr(0, first.size()) : line, first);
      if (c.status == 2) {
        EXPECT_NE(err.find("\nusage: " + name + " "), std::string::npos) << err;
      }
      EXPECT_EQ((c.status == 0 ? err : out), "") << name << " " << c.args[0];
    }
  }
}

// Only qorview paces; the forms of its value mean the same.
TEST(CommandLine, QorviewTakesItsBaudInEveryForm) {
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{"-b2400", "--version"},
                                             {"-b", "2400", "--version"},
                                             {"--baud=2400", "--version"},
                                             {"--baud", "2400", "--version"}}) {
    std::vector<std::string> argv = {qorview_path};
    argv.insert(argv.end(), args.begin(), args.end());
    std::string out;
    EXPECT_EQ(run_command(argv, &out, nullptr), 0) << args[0];
    EXPECT_EQ(out, "qorview " QOR_VERSION "\n");
  }
  std::string err;
  EXPECT_EQ(run_command({formgen_path, "-b2400"}, nullptr, &err), 2);
  EXPECT_EQ(err.substr(0, err.find('\n')), "formgen: unknown option -b");
}

}  // namespace
