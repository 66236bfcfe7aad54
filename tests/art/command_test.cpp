// The qorart program on its command line: usage errors, files that cannot
// be done while the others are, where pictures go and how they get there,
// the cut, and inputs far larger than art.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <random>
#include <set>
#include <thread>

#include "art/commands.h"
#include "art_support.h"
#include "qorart_program.h"
#include "support/temp_dir.h"

using namespace art_support;
namespace fs = std::filesystem;

namespace {

using qorart_program::is_png;
using qorart_program::qorart;
using qorart_program::result;

const std::string program = QOR_QORART;

// The names in the current directory.
std::set<std::string> listing() {
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator("."))
    names.insert(e.path().filename().string());
  return names;
}

std::string numbered_lines(int count) {
  std::string s;
  for (int i = 1; i <= count; ++i) s += "LINE " + std::to_string(i) + "\r\n";
  return s;
}

class Command : public testing::Test {
 protected:
  void SetUp() override {
    write_file("A.ANS", "\x1b[1;31mA art\r\n");
    write_file("B.ANS", "\x1b[44mB art\r\n");
  }
  temp_dir dir;
};

TEST_F(Command, BadCommandLinesAreUsageErrors) {
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"paint", "A.ANS"},
      {"png"},
      {"png", "--final"},
      {"png", "-f", "vga7", "A.ANS"},
      {"png", "-fvga", "A.ANS"},
      {"png", "-r", "30", "A.ANS"},
      {"png", "--bogus", "A.ANS"},
      {"png", "A.ANS", "-o"},
      {"png", "-o", "-", "A.ANS", "B.ANS"},
      {"png", "-b", "2400", "A.ANS"},
      {"text", "-c", "8", "A.ANS"},
      {"text", "-o", "x", "A.ANS"},
      {"html", "--scale", "2", "A.ANS"},
      {"show", "-b", "200", "A.ANS"},
      {"show", "--baud=115201", "A.ANS"},
      {"show", "--final", "A.ANS"},
      {"show"},
  };
  const auto before = listing();
  for (const auto& args : cases) {
    std::string line;
    for (const auto& a : args) line += a + " ";
    SCOPED_TRACE(line);
    const result r = qorart(args);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("usage: qorart "), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
  }
  // -o naming no directory with several files.
  const result r = qorart({"png", "-o", "A.png", "A.ANS", "B.ANS"});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(
      r.err,
      "qorart: A.png: not a directory (-o with several files names one)\n");
  EXPECT_EQ(listing(), before);
}

TEST_F(Command, HelpAndVersion) {
  for (const char* help : {"-h", "--help"}) {
    const result r = qorart({help});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out.rfind("usage: qorart png [", 0), 0u) << r.out;
    for (const char* c : {"png", "text", "html", "show", "check"})
      EXPECT_NE(r.out.find(std::string("qorart ") + c + " ["),
                std::string::npos)
          << c;
    EXPECT_EQ(r.err, "");
  }
  const result r = qorart({"--version"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "qorart " QOR_VERSION "\n");
}

// The program's and each command's line: status, and the first line said
// (on standard output when all is well, else on standard error).
TEST_F(Command, EachCommandLineSaysWhatItShould) {
  struct line_case {
    std::vector<std::string> args;
    int status;
    std::string first;
  };
  const std::vector<line_case> cases = {
      {{"png", "-h"}, 0, "usage: qorart " + std::string(png_command.usage)},
      {{"text", "--help", "A.ANS"},
       0,
       "usage: qorart " + std::string(text_command.usage)},
      {{"info", "-h"}, 0, "usage: qorart " + std::string(info_command.usage)},
      {{"show", "A.ANS", "-h"},
       0,
       "usage: qorart show [--window | "
       "--terminal] [--scale N] [-r 25|50] "
       "[-b BAUD] FILE..."},
      {{"png", "--bogus", "A.ANS"}, 2, "qorart png: unknown option --bogus"},
      {{"html", "A.ANS", "-x"}, 2, "qorart html: unknown option -x"},
      {{"png", "A.ANS", "-o"}, 2, "qorart png: -o needs a value"},
      {{"text", "-c", "8", "A.ANS"}, 2, "qorart text: bad value for -c: 8"},
      {{"show", "--scale"}, 2, "qorart show: --scale needs a value"},
      {{"png"}, 2, "qorart png: no FILE given"},
      {{"png", "-o", "-", "A.ANS", "B.ANS"},
       2,
       "qorart png: -o - takes one FILE"},
      {{"--bogus", "png", "A.ANS"}, 2, "qorart: unknown option --bogus"},
      {{"paint", "A.ANS"}, 2, "qorart: unknown command paint"},
      {{}, 2, "qorart: no command given"},
      // Options and files in any order; "--" ends the options.
      {{"text", "-c", "none", "A.ANS", "-r50", "--final"}, 0, "A art"},
      {{"text", "-cnone", "--", "-A.ANS"},
       1,
       "qorart: -A.ANS: No such file or directory"},
  };
  for (const line_case& c : cases) {
    std::string line;
    for (const auto& a : c.args) line += a + " ";
    SCOPED_TRACE(line);
    const result r = qorart(c.args);
    EXPECT_EQ(r.status, c.status);
    // What a command writes on standard output may go on past the words
    // given (text's rows are 80 glyphs); what is said on stderr may not.
    const std::string& said = c.status == 0 ? r.out : r.err;
    const std::string first = said.substr(0, said.find('\n'));
    EXPECT_EQ(c.status == 0 ? first.substr(0, c.first.size()) : first, c.first);
  }
}

// Missing, a directory, a FIFO (never waited on), unreadable, a plain file
// whose reading fails: each said on standard error, the others still done.
TEST_F(Command, FilesThatCannotBeDoneAreSaidAndTheOthersDone) {
  fs::create_directory("folder");
  ASSERT_EQ(mkfifo("fifo", 0600), 0);
  std::vector<std::string> files = {"missing.ans", "folder", "fifo",
                                    "/proc/self/mem", "A.ANS"};
  std::string said =
      "qorart: missing.ans: No such file or directory\n"
      "qorart: folder: not a plain file\n"
      "qorart: fifo: not a plain file\n"
      "qorart: /proc/self/mem: read error\n";
  if (geteuid() != 0) {
    write_file("locked.ans", "x");
    chmod("locked.ans", 0);
    files.insert(files.begin(), "locked.ans");
    said = "qorart: locked.ans: Permission denied\n" + said;
  }
  for (const char* command : {"png", "html", "text"}) {
    SCOPED_TRACE(command);
    std::vector<std::string> args = files;
    args.insert(args.begin(), command);
    const result r = qorart(args);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, said);
    if (std::string(command) == "text") {
      EXPECT_NE(r.out.find("A art"), std::string::npos);
    }
  }
  EXPECT_TRUE(is_png(read_file("A.ANS.png")));
  EXPECT_NE(read_file("A.ANS.html").find("A art"), std::string::npos);
  EXPECT_FALSE(fs::exists("mem.png"));
}

TEST_F(Command, PicturesGoWhereTheyAreAskedFor) {
  fs::create_directories("art/pictures");
  write_file("art/C.QOR", "C art");
  // FILE's base name in the current directory.
  EXPECT_EQ(qorart({"png", "art/C.QOR"}).status, 0);
  EXPECT_TRUE(is_png(read_file("C.QOR.png")));
  // -o a file, -o a directory for one or several files.
  EXPECT_EQ(qorart({"png", "-o", "one.png", "A.ANS"}).status, 0);
  EXPECT_TRUE(is_png(read_file("one.png")));
  EXPECT_EQ(qorart({"html", "A.ANS", "B.ANS", "-o", "art/pictures"}).status, 0);
  EXPECT_NE(read_file("art/pictures/B.ANS.html").find("B art"),
            std::string::npos);
  EXPECT_EQ(qorart({"png", "-o", "art", "B.ANS"}).status, 0);
  EXPECT_TRUE(is_png(read_file("art/B.ANS.png")));
  // Standard output, nothing written here.
  const auto before = listing();
  const result r = qorart({"png", "-f", "cga", "-o", "-", "A.ANS"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(decode_png(r.out).height, 8);
  EXPECT_EQ(qorart({"html", "-o", "-", "A.ANS"}).out.rfind("<!DOCTYPE", 0), 0u);
  // A device named with -o is written into.
  const result device = qorart({"png", "-o", "/dev/stdout", "A.ANS"});
  EXPECT_EQ(device.status, 0) << device.err;
  EXPECT_TRUE(is_png(device.out));
  EXPECT_EQ(listing(), before);
}

// The names qorart makes itself (FILE.png, FILE.html, a name in an -o
// folder) are never followed: a link there, to a file elsewhere or to a
// device, is replaced by the picture and what it points to stays as it was.
TEST_F(Command, ALinkAtANameItMakesIsReplacedNotFollowed) {
  fs::create_directories("elsewhere");
  fs::create_directories("out");
  struct link_case {
    std::vector<std::string> args;
    std::string made, points_to;
  };
  const std::vector<link_case> cases = {
      {{"png", "A.ANS"}, "A.ANS.png", "elsewhere/kept"},
      {{"html", "A.ANS", "B.ANS"}, "A.ANS.html", "elsewhere/kept"},
      {{"png", "-o", "out", "A.ANS", "B.ANS"},
       "out/A.ANS.png",
       "../elsewhere/kept"},
      {{"png", "A.ANS"}, "A.ANS.png", "/dev/full"},
  };
  for (const link_case& c : cases) {
    SCOPED_TRACE(c.made + " -> " + c.points_to);
    write_file("elsewhere/kept", "not a picture");
    fs::remove(c.made);
    fs::create_symlink(c.points_to, c.made);
    const result r = qorart(c.args);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(c.made)));
    EXPECT_NE(read_file(c.made).find(c.args[0] == "png" ? "PNG" : "A art"),
              std::string::npos);
    EXPECT_EQ(read_file("elsewhere/kept"), "not a picture");
  }
}

// A FIFO or a folder at a name qorart makes is not a place for a picture:
// said, never waited on, and the other files still done.
TEST_F(Command, APipeOrFolderAtANameItMakesIsSaid) {
  fs::create_directories("out");
  struct place_case {
    std::vector<std::string> args;
    std::string made, other;
    bool fifo;
  };
  const std::vector<place_case> cases = {
      {{"png", "A.ANS", "B.ANS"}, "A.ANS.png", "B.ANS.png", true},
      {{"html", "A.ANS", "B.ANS"}, "A.ANS.html", "B.ANS.html", true},
      {{"html", "A.ANS", "B.ANS"}, "A.ANS.html", "B.ANS.html", false},
      {{"png", "-o", "out", "A.ANS", "B.ANS"},
       "out/A.ANS.png",
       "out/B.ANS.png",
       true},
  };
  for (const place_case& c : cases) {
    SCOPED_TRACE(c.made + (c.fifo ? " (FIFO)" : " (folder)"));
    fs::remove_all(c.made);
    fs::remove(c.other);
    if (c.fifo)
      ASSERT_EQ(mkfifo(c.made.c_str(), 0600), 0);
    else
      fs::create_directory(c.made);
    const result r = qorart(c.args);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "qorart: " + c.made + ": not a plain file\n");
    EXPECT_TRUE(fs::exists(c.other));
    EXPECT_EQ(fs::is_fifo(fs::symlink_status(c.made)), c.fifo);
  }
}

// A picture already there is replaced whole; nothing is left beside it.
TEST_F(Command, AnOutputIsReplacedWholeAndNothingIsLeftBehind) {
  write_file("A.ANS.png", "an older picture");
  chmod("A.ANS.png", 0644);
  const auto before = listing();
  EXPECT_EQ(qorart({"png", "A.ANS"}).status, 0);
  EXPECT_TRUE(is_png(read_file("A.ANS.png")));
  EXPECT_EQ(listing(), before);
  // A place the picture cannot go: said, the temporary file gone, the
  // next file still done.
  fs::create_directories("out/A.ANS.png");
  const result r = qorart({"png", "-o", "out", "A.ANS", "B.ANS"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "qorart: out/A.ANS.png: not a plain file\n");
  EXPECT_TRUE(is_png(read_file("out/B.ANS.png")));
  EXPECT_EQ(fs::directory_entry("out").exists(), true);
  std::set<std::string> in_out;
  for (const auto& e : fs::directory_iterator("out"))
    in_out.insert(e.path().filename().string());
  EXPECT_EQ(in_out, (std::set<std::string>{"A.ANS.png", "B.ANS.png"}));
  EXPECT_EQ(qorart({"png", "-o", "nowhere/x.png", "A.ANS"}).err,
            "qorart: nowhere/x.png: No such file or directory\n");
}

// A pipe or a device given with -o is written into, never replaced by a
// file in its folder; a link to a picture replaces the picture and stays.
TEST_F(Command, APipeIsWrittenIntoAndALinkStaysALink) {
  ASSERT_EQ(mkfifo("pipe.png", 0600), 0);
  const int reader = open("pipe.png", O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  EXPECT_EQ(qorart({"png", "-o", "pipe.png", "A.ANS"}).status, 0);
  std::string got;
  char buf[4096];
  for (ssize_t n; (n = read(reader, buf, sizeof buf)) > 0;)
    got.append(buf, static_cast<std::size_t>(n));
  close(reader);
  EXPECT_TRUE(is_png(got));
  EXPECT_TRUE(fs::is_fifo(fs::symlink_status("pipe.png")));

  fs::create_directories("pictures");
  write_file("pictures/old.png", "an older picture");
  fs::create_symlink("pictures/old.png", "shown.png");
  const auto before = listing();
  EXPECT_EQ(qorart({"png", "-o", "shown.png", "A.ANS"}).status, 0);
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status("shown.png")));
  EXPECT_TRUE(is_png(read_file("pictures/old.png")));
  EXPECT_EQ(listing(), before);
  EXPECT_EQ(std::distance(fs::directory_iterator("pictures"),
                          fs::directory_iterator{}),
            1);
}

// Two inputs of one name into one folder: the second picture never
// replaces the first.
TEST_F(Command, TwoInputsOfOneNameMakeOnePicture) {
  fs::create_directories("a");
  fs::create_directories("b");
  write_file("a/X.ANS", "first");
  write_file("b/X.ANS", "second");
  const result r = qorart({"html", "a/X.ANS", "b/X.ANS"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err,
            "qorart: b/X.ANS: X.ANS.html is the picture of an earlier FILE, "
            "not replaced\n");
  EXPECT_NE(read_file("X.ANS.html").find("first"), std::string::npos);
}

TEST_F(Command, AnInputIsNeverOverwritten) {
  write_file("X", "x art");
  write_file("X.png", "also art");
  fs::create_symlink("A.ANS", "link.png");
  result r = qorart({"png", "X", "X.png"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "qorart: X.png: is an input file, not overwritten\n");
  EXPECT_EQ(read_file("X.png"), "also art");
  EXPECT_TRUE(is_png(read_file("X.png.png")));
  for (const auto& out : {"A.ANS", "link.png"}) {
    r = qorart({"html", "-o", out, "A.ANS"});
    EXPECT_EQ(r.status, 1) << out;
  }
  EXPECT_EQ(read_file("A.ANS"), "\x1b[1;31mA art\r\n");
}

// Killed while it writes a large picture, by any signal that ends it: the
// picture is whole or not there, and no temporary file stays.
TEST_F(Command, AnInterruptedRunLeavesNoHalfWrittenPicture) {
  write_file("L.ANS", numbered_lines(12000));
  for (int sig : {SIGTERM, SIGINT, SIGHUP, SIGQUIT, SIGPIPE, SIGUSR1, SIGUSR2,
                  SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU, SIGRTMIN}) {
    for (int wait_ms : {5, 40, 150}) {
      SCOPED_TRACE(std::to_string(sig) + " after " + std::to_string(wait_ms));
      const pid_t pid = fork();
      if (pid == 0) {
        execl(program.c_str(), program.c_str(), "png", "L.ANS", nullptr);
        _exit(127);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(wait_ms));
      kill(pid, sig);
      int status = 0;
      waitpid(pid, &status, 0);
      // Ended by the signal, as it would have been, unless it was done.
      EXPECT_TRUE((WIFSIGNALED(status) && WTERMSIG(status) == sig) ||
                  (WIFEXITED(status) && WEXITSTATUS(status) == 0))
          << status;
      const auto names = listing();
      EXPECT_EQ(names.count("A.ANS") + names.count("B.ANS") +
                    names.count("L.ANS") + names.count("L.ANS.png"),
                names.size());
      if (names.count("L.ANS.png")) {
        EXPECT_EQ(decode_png(read_file("L.ANS.png")).height, 10000 * 16);
        fs::remove("L.ANS.png");
      }
    }
  }
}

// A file-size limit makes the write fail as a full disk does: that picture
// is said and its temporary file gone, the smaller one after it still done.
TEST_F(Command, AFileSizeLimitLeavesNoTemporaryFile) {
  write_file("L.ANS", numbered_lines(12000));
  int err_pipe[2];
  ASSERT_EQ(pipe(err_pipe), 0);
  const pid_t pid = fork();
  if (pid == 0) {
    const rlimit limit = {64 << 10, 64 << 10};
    setrlimit(RLIMIT_FSIZE, &limit);
    dup2(err_pipe[1], 2);
    execl(program.c_str(), program.c_str(), "png", "L.ANS", "B.ANS", nullptr);
    _exit(127);
  }
  close(err_pipe[1]);
  std::string err;
  char buf[512];
  for (ssize_t n; (n = read(err_pipe[0], buf, sizeof buf)) > 0;)
    err.append(buf, static_cast<std::size_t>(n));
  close(err_pipe[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
  EXPECT_EQ(err,
            "qorart: L.ANS: picture cut at 10000 rows\n"
            "qorart: L.ANS.png: File too large\n");
  EXPECT_EQ(listing(),
            (std::set<std::string>{"A.ANS", "B.ANS", "L.ANS", "B.ANS.png"}));
}

// A name from outside never reaches the terminal raw: in every error line
// its control bytes are escaped, an output of "-" is "standard output".
TEST_F(Command, NamesAreEscapedInEveryErrorLine) {
  const std::string odd = "E\x1b]2;x\x07", shown = "E\\x1B]2;x\\x07";
  fs::create_directories("a");
  fs::create_directories("b");
  write_file("a/" + odd, "art");
  write_file("b/" + odd, "art");
  struct line_case {
    std::vector<std::string> args;
    int status;
    std::string err;
  };
  std::vector<line_case> cases = {
      {{"html", "a/" + odd, "b/" + odd},
       1,
       "b/" + shown + ": " + shown +
           ".html is the picture of an earlier FILE, not replaced"},
      {{"png", "-o", odd + "/x.png", "A.ANS"},
       1,
       shown + "/x.png: No such file or directory"},
      {{"png", "-o", odd, "A.ANS", "B.ANS"},
       2,
       shown + ": not a directory (-o with several files names one)"},
      {{"png", "-o", "a/" + odd, "a/" + odd},
       1,
       "a/" + shown + ": is an input file, not overwritten"},
  };
  for (const char* command : {"png", "html", "text", "info", "show"})
    cases.push_back({{command, odd + ".ANS"},
                     1,
                     shown + ".ANS: No such file or directory"});
  for (const line_case& c : cases) {
    SCOPED_TRACE(c.args[0] + " " + c.err);
    const result r = qorart(c.args);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.err, "qorart: " + c.err + "\n");
  }
}

// A page's title is the name as it may be shown, valid UTF-8 whatever the
// name's bytes.
TEST_F(Command, APageTitleIsValidUtf8ForAnyName) {
  write_file("bad\xff\xc3.ANS", "art");
  write_file("caf\xc3\xa9.ANS", "art");
  struct title_case {
    std::string file, title;
  };
  for (const title_case& c :
       {title_case{"bad\xff\xc3.ANS", "bad\\xFF\\xC3.ANS"},
        title_case{"caf\xc3\xa9.ANS", "caf\xc3\xa9.ANS"}}) {
    const result r = qorart({"html", "-o", "-", c.file});
    EXPECT_EQ(r.status, 0) << r.err;
    const auto start = r.out.find("<title>") + 7;
    EXPECT_EQ(r.out.substr(start, r.out.find("</title>") - start), c.title);
  }
}

// "-" is standard input, through a pipe or a redirected file, named "stdin"
// in messages; its format is what SAUCE or its first bytes say. png and
// html need -o for it, as the only FILE.
TEST_F(Command, StandardInputIsTheFileDash) {
  write_file("T.XB", std::string("XBIN\x1a\x02\x00\x01\x00\x10\x08", 11) +
                         "A\x1e" + "B\x4f");
  struct input_case {
    std::string script;  // for sh, "$0" being qorart
    int status;
    std::string said;  // in standard output, or standard error's first line
  };
  const std::vector<input_case> cases = {
      {"cat A.ANS | \"$0\" text -c none -", 0, "A art"},
      {"\"$0\" text -c none - <A.ANS", 0, "A art"},
      {"cat A.ANS | \"$0\" png -o - -", 0, "PNG"},
      {"\"$0\" html -o - - <A.ANS", 0, "<title>stdin</title>"},
      {"cat A.ANS | \"$0\" html -o - -", 0, "A art"},
      {"cat T.XB | \"$0\" info -", 0,
       "drawn as  XBin, the scene's reading, 2 columns"},
      {"cat T.XB | \"$0\" text -c none -", 0, "AB\n"},
      {"\"$0\" text - </", 1, "qorart: stdin: Is a directory"},
      {"\"$0\" png - <A.ANS", 2,
       "qorart png: - (standard input) needs -o naming its picture, and no "
       "other FILE"},
      {"\"$0\" html -o . - <A.ANS", 2,
       "qorart html: - (standard input) needs -o naming its picture, and no "
       "other FILE"},
      {"\"$0\" png -o out - A.ANS <A.ANS", 2,
       "qorart png: - (standard input) needs -o naming its picture, and no "
       "other FILE"},
  };
  const auto before = listing();
  for (const input_case& c : cases) {
    SCOPED_TRACE(c.script);
    std::string out, err;
    const int status = run_command({"sh", "-c", c.script, program}, &out, &err);
    EXPECT_EQ(status, c.status) << err;
    if (c.status == 0)
      EXPECT_NE(out.find(c.said), std::string::npos) << out.substr(0, 200);
    else
      EXPECT_EQ(err.substr(0, err.find('\n')), c.said);
  }
  EXPECT_EQ(listing(), before);
  const result into_file = qorart({"png", "-o", "in.png", "-"});
  EXPECT_EQ(into_file.status, 0) << into_file.err;  // an empty input
  EXPECT_TRUE(is_png(read_file("in.png")));
}

TEST_F(Command, APictureCutAtTenThousandRowsIsSaid) {
  write_file("L.ANS", numbered_lines(10050));
  result r = qorart({"png", "-f", "cga", "L.ANS"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "qorart: L.ANS: picture cut at 10000 rows\n");
  EXPECT_EQ(decode_png(read_file("L.ANS.png")).height, 80000);
  r = qorart({"html", "L.ANS"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "qorart: L.ANS: picture cut at 10000 rows\n");
  // Text is never cut.
  r = qorart({"text", "-c", "none", "L.ANS"});
  EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 10050);
  EXPECT_EQ(r.err, "");
}

// A million line feeds and 10 MB of random bytes through every mode.
TEST_F(Command, InputsFarLargerThanArt) {
  write_file("LF.ANS", std::string(1000000, '\n'));
  std::string noise(10 << 20, '\0');
  std::mt19937 random(14);
  for (char& c : noise) c = static_cast<char>(random());
  write_file("NOISE.ANS", noise);
  result r = qorart({"png", "-f", "cga", "LF.ANS"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(decode_png(read_file("LF.ANS.png")).height, 8);
  r = qorart({"text", "LF.ANS"});
  EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1);
  for (const char* command : {"png", "html", "text"}) {
    r = qorart({command, "--ice", "NOISE.ANS"});
    EXPECT_EQ(r.status, 0) << command << r.err;
  }
}

TEST_F(Command, TextColoursFollowTheTerminal) {
  struct env_case {
    std::vector<std::string> env;
    const char* sgr;
  };
  for (const env_case& c :
       {env_case{{"COLORTERM=truecolor", "TERM=xterm"},
                 "\x1b[0;38;2;255;85;85;"},
        env_case{{"COLORTERM=", "TERM=xterm-256color"}, "\x1b[0;38;5;203;"},
        env_case{{"COLORTERM=", "TERM=vt100"}, "\x1b[0;91;"}}) {
    std::vector<std::string> args = {"env"};
    args.insert(args.end(), c.env.begin(), c.env.end());
    for (const char* a : {program.c_str(), "text", "A.ANS"}) args.push_back(a);
    std::string out;
    run_command(args, &out, nullptr);
    EXPECT_EQ(out.rfind(c.sgr, 0), 0u) << c.env[1] << ": " << out.substr(0, 30);
  }
}

// Standard output that cannot take the picture is a failure.
TEST_F(Command, AFullDiskIsAFailure) {
  for (const char* command : {"qorart text A.ANS", "qorart png -o - A.ANS",
                              "qorart html -o - A.ANS"}) {
    std::string err;
    const int status = run_command(
        {"sh", "-c", "q=\"$0\"; exec \"$q\" ${1#qorart} > /dev/full", program,
         command},
        nullptr, &err);
    EXPECT_EQ(status, 1) << command;
    EXPECT_EQ(err, "qorart: standard output: No space left on device\n")
        << command;
  }
}

}  // namespace
