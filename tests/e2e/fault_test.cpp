// Faults from outside while the programs run: files that vanish or cannot
// be read, names that are directories, a full disk, a read-only or vanished
// current directory, a save killed at any step. Each ends as the programs
// promise (the named handling, or the fatal stop with its number) and loses
// nothing else.
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "program_e2e.h"

namespace fs = std::filesystem;

namespace {

const std::string temp_name =
    "\u00b7\u00b7\u00b7\u00b7\u00b7\u00b7\u00b7\u00b7.\u00b7\u00b7\u00b7";

std::string numbered_lines(int count) {
  std::string s;
  for (int i = 1; i <= count; ++i) {
    char line[32];
    std::snprintf(line, sizeof line, "NEWS LINE %02d\r\n", i);
    s += line;
  }
  return s;
}

class Faults : public ProgramE2E {
 protected:
  void to_menu(const run_options& o = {}) {
    start(qorview_path, o);
    ASSERT_TRUE(wait_text_at(79, 11, "\u2500")) << term().screen_text();
    keys({"Space"});
    ASSERT_TRUE(wait_text_at(36, 24, "Press F1")) << term().screen_text();
  }
  // Information box open, item highlighted.
  void open_document(int item) {
    keys({"Down"});
    for (int i = 4; i < item; ++i) keys({"Down"});
    keys({"Enter"});
  }
  void expect_not_found(const std::string& name) {
    ASSERT_TRUE(wait_text_at(29, 12, name + " not found"))
        << term().screen_text();
    const pane_screen s = screen();
    EXPECT_EQ(s.attr(29, 12), 0x0F);
    EXPECT_EQ(s.text(6, 2, 8), "QOR-1193");
    // No title in the footer.
    EXPECT_EQ(s.text(3, 24, 76), std::string(76, ' '));
    keys({"Space"});
    ASSERT_TRUE(wait_text_at(36, 24, "Press F1"));
    EXPECT_EQ(screen().text(34, 11, 11), "Information");
  }
  // From the Information box: closed, then Exit and yes. Each Esc is let
  // alone long enough to count as Esc, not as the start of a key.
  void quit_from_box() {
    escape();
    ASSERT_TRUE(wait_screen([](const pane_screen& s) {
      return s.blank(1, 5, 80, 21);
    })) << term().screen_text();
    quit_from_menu();
  }
  void quit_from_menu() {
    escape();
    ASSERT_TRUE(wait_text("Are you sure? (yes/no)"));
    keys({"y"});
  }
  // Options open, Save Options highlighted.
  void save_options() { keys({"Right", "Right", "Enter", "Up", "Enter"}); }
  void open_artist_files() {
    keys({"Right", "Enter"});
    ASSERT_TRUE(wait_text_at(35, 8, "Amber Fox"));
    keys({"Enter"});
  }
  // An art file that cannot be opened, chosen with keys on the list row:
  // its name reported in the middle of the work area, then after a key the
  // list as it was, and a normal way out.
  void expect_reported_and_back(const std::string& name, int row,
                                std::initializer_list<std::string> choose) {
    const pane_screen list = screen();
    keys(choose);
    const int column = (80 - static_cast<int>(name.size()) - 10) / 2;
    ASSERT_TRUE(wait_text_at(column, 12, name + " not found"))
        << term().screen_text();
    EXPECT_TRUE(screen().blank(1, 13, 80, 21)) << term().screen_text();
    keys({"Space"});
    ASSERT_TRUE(wait_attr_at(44, row, 0x7F)) << term().screen_text();
    EXPECT_EQ(screen().row_text(11), list.row_text(11));
    EXPECT_EQ(screen().row_text(12), list.row_text(12));
    escape();
    quit_from_box();
    expect_restored(0);
  }
  void expect_pack_intact(const std::string& except = "") {
    for (const auto& e : fs::directory_iterator(pack_path)) {
      const std::string name = e.path().filename().string();
      if (name == except) continue;
      std::ifstream a(e.path(), std::ios::binary);
      std::stringstream sa;
      sa << a.rdbuf();
      EXPECT_EQ(read_file(name), sa.str()) << name;
    }
  }
};

struct missing_document {
  const char* name;
  int item;
  enum { absent, unreadable, directory } how;
};

std::string document_case_name(
    const testing::TestParamInfo<missing_document>& p) {
  static const char* const how[] = {"Absent", "Unreadable", "Directory"};
  return std::string(how[p.param.how]) + std::to_string(p.param.item);
}

class DocumentFaults : public Faults,
                       public testing::WithParamInterface<missing_document> {};

TEST_P(DocumentFaults, AreReportedInTheFrame) {
  const missing_document d = GetParam();
  run_options o;
  if (d.how == missing_document::absent) fs::remove(path(d.name));
  if (d.how == missing_document::directory) {
    fs::remove(path(d.name));
    fs::create_directory(path(d.name));
  }
  if (d.how == missing_document::unreadable) {
    if (!permissions_count())
      GTEST_SKIP() << "root is refused nothing, and setpriv is missing";
    chmod(path(d.name).c_str(), 0);
    give_to_nobody();
    o.unprivileged = true;
  }
  to_menu(o);
  open_document(d.item);
  expect_not_found(d.name);
  // Any number of times: nothing stays open, nothing changes.
  keys({"Enter"});
  expect_not_found(d.name);
  quit_from_box();
  expect_restored(0);
}

INSTANTIATE_TEST_SUITE_P(
    Documents, DocumentFaults,
    testing::Values(
        missing_document{"QOR-1193.NFO", 4, missing_document::absent},
        missing_document{"QOR-1193.MEM", 5, missing_document::unreadable},
        missing_document{"QOR-1193.SIT", 6, missing_document::directory}),
    document_case_name);

TEST_F(Faults, DocumentVanishingWhileShownIsShownToItsEnd) {
  write_file("QOR-1193.NFO", numbered_lines(40));
  to_menu();
  open_document(4);
  ASSERT_TRUE(wait_text_at(1, 21, "NEWS LINE 17"));
  // Gone from the directory, and unreadable, at the page stop: the open
  // file still has all of it.
  chmod(path("QOR-1193.NFO").c_str(), 0);
  fs::remove(path("QOR-1193.NFO"));
  keys({"Enter"});
  ASSERT_TRUE(wait_text_at(1, 21, "NEWS LINE 34")) << term().screen_text();
  keys({"Enter"});
  ASSERT_TRUE(wait_text_at(1, 10, "NEWS LINE 40")) << term().screen_text();
  keys({"Enter"});
  ASSERT_TRUE(wait_text_at(36, 24, "Press F1"));
  // Next time it is reported as gone.
  keys({"Enter"});
  expect_not_found("QOR-1193.NFO");
  quit_from_box();
  expect_restored(0);
}

TEST_F(Faults, ArtFileThatCannotBeReadIsReportedNotFound) {
  if (!permissions_count())
    GTEST_SKIP() << "root is refused nothing, and setpriv is missing";
  write_file("AF-AAA.QOR", "\x1b[0;30;40mLocked\x1b[250D\r\nart\r\n");
  chmod(path("AF-AAA.QOR").c_str(), 0);
  give_to_nobody();
  run_options o;
  o.unprivileged = true;
  to_menu(o);
  open_artist_files();
  ASSERT_TRUE(wait_text_at(44, 11, "AF-AAA.QOR")) << term().screen_text();
  // Listed, with no description: it could not be opened.
  EXPECT_EQ(screen().text(59, 11, 13), std::string(13, ' '));
  EXPECT_EQ(screen().text(59, 12, 13), "City at Night");
  expect_reported_and_back("AF-AAA.QOR", 11, {"Enter"});
  expect_pack_intact();
}

TEST_F(Faults, DirectoryNamedLikeAnArtFileIsListedAndReportedNotFound) {
  fs::create_directory(path("af-dir.qor"));
  to_menu();
  open_artist_files();
  ASSERT_TRUE(wait_text_at(44, 13, "af-dir.qor")) << term().screen_text();
  EXPECT_EQ(screen().text(59, 13, 16), std::string(16, ' '));
  expect_reported_and_back("AF-DIR.QOR", 13, {"Down", "Down", "Enter"});
  expect_pack_intact();
}

TEST_F(Faults, RequestFormInPlaceOfADeviceIsTheFatalStopBeforeTheFirstAnswer) {
  fs::create_symlink("/dev/full", path("QOR_REQ.FRM"));
  start(formgen_path);
  ASSERT_TRUE(wait_text_at(20, 6, "Can you display 50 line ANSi?"));
  type("n");
  keys({"Enter"});
  expect_restored(5, "Runtime error 5 at create QOR_REQ.FRM.");
  EXPECT_EQ(fs::read_symlink(path("QOR_REQ.FRM")), "/dev/full");
}

TEST_F(Faults, RequestFormNamedLikeADirectoryIsTheFatalStopOnCreate) {
  fs::create_directory(path("qor_req.frm"));
  start(formgen_path);
  ASSERT_TRUE(wait_text_at(20, 6, "Can you display 50 line ANSi?"));
  type("n");
  keys({"Enter"});
  expect_restored(5, "Runtime error 5 at create QOR_REQ.FRM.");
  EXPECT_TRUE(fs::is_directory(path("qor_req.frm")));
}

TEST_F(Faults,
       ConfigurationThatIsADeviceStartsIn25RowsAndSavingIsTheFatalStop) {
  // A device has no end: the viewer must not read it for ever, nor write
  // the setting into it.
  fs::create_symlink("/dev/full", path("QORVIEW.CFG"));
  to_menu();
  save_options();
  expect_restored(5, "Runtime error 5 at open QORVIEW.CFG.");
  EXPECT_EQ(fs::read_symlink(path("QORVIEW.CFG")), "/dev/full");
}

// A disk that is really full: the pack copy on a small file system of its
// own (in a mount namespace), filled to the last block before the program
// starts. What is there afterwards is copied out to after/.
class FullDisk : public Faults {
 protected:
  void SetUp() override {
    Faults::SetUp();
    if (IsSkipped()) return;
    if (!running_as_root() || !have_command("unshare"))
      GTEST_SKIP() << "a file system of its own needs root";
    std::string err;
    if (run_command({"unshare", "-m", "sh", "-c",
                     "mount -t tmpfs -o size=64k tmpfs " + shell_quote(dir)},
                    nullptr, &err) != 0)
      GTEST_SKIP() << "cannot mount here: " << err;
  }
  run_options on_full_disk() const {
    run_options o;
    o.prefix =
        "unshare -m sh -c 'cp -a . \"$0\" && "
        "mount -t tmpfs -o size=1m tmpfs \"$PWD\" && cd \"$PWD\" && "
        "cp -a \"$0\"/. . && { cat /dev/zero > .fill; } 2>/dev/null; "
        "\"$@\"; s=$?; rm .fill; cp -a . \"$0\"/after; exit $s' " +
        shell_quote(dir + "/lower") + " ";
    return o;
  }
  std::string after(const std::string& name) const {
    return read_file(dir + "/lower/after/" + name);
  }
};

TEST_F(FullDisk, SavingKeepsTheOldConfiguration) {
  const std::string old_config = "LINES=25\r\nNOTE=mine\r\n";
  write_file("QORVIEW.CFG", old_config);
  to_menu(on_full_disk());
  save_options();
  expect_restored(101, "Runtime error 101 at write " + temp_name + ".");
  EXPECT_EQ(after("QORVIEW.CFG"), old_config);
  EXPECT_EQ(after("QOR-1193.NFO"), read_file("QOR-1193.NFO"));
  // The half-written temporary file went before the stop.
  EXPECT_FALSE(
      fs::exists(fs::symlink_status(dir + "/lower/after/" + temp_name)));
}

TEST_F(FullDisk, FormStopsBeforeTheFirstAnswer) {
  start(formgen_path, on_full_disk());
  ASSERT_TRUE(wait_text_at(20, 6, "Can you display 50 line ANSi?"));
  type("n");
  keys({"Enter"});
  expect_restored(101, "Runtime error 101 at write QOR_REQ.FRM.");
}

// A form half filled in over an earlier one, then ended from outside or by
// Ctrl-C: the earlier form is there whole and the new one's temporary file
// is gone.
struct form_end {
  const char* what;
  int sig;  // 0: Ctrl-C
};

class EarlierForm : public Faults,
                    public testing::WithParamInterface<form_end> {};

TEST_P(EarlierForm, StaysWholeWhenTheRunEndsHalfWay) {
  const std::string earlier = "an earlier form\r\n";
  write_file("QOR_REQ.FRM", earlier);
  start(formgen_path);
  ASSERT_TRUE(wait_text_at(20, 6, "Can you display 50 line ANSi?"));
  type("n");
  keys({"Enter"});
  type("My BBS");
  keys({"Enter"});
  // The first answer is written, to the new form's temporary file.
  ASSERT_TRUE(term().wait_until([&] {
    return read_file("QOR_REQ.$$$").find("My BBS") != std::string::npos;
  })) << term().screen_text();
  if (GetParam().sig) {
    ASSERT_EQ(kill(program_pid(), GetParam().sig), 0);
    expect_restored(128 + GetParam().sig, strsignal(GetParam().sig));
  } else {
    keys({"C-c"});
    expect_restored(255, "^C");
  }
  EXPECT_EQ(read_file("QOR_REQ.FRM"), earlier);
  EXPECT_FALSE(fs::exists(fs::symlink_status(path("QOR_REQ.$$$"))));
}

INSTANTIATE_TEST_SUITE_P(Ends, EarlierForm,
                         testing::Values(form_end{"ctrl_c", 0},
                                         form_end{"sigterm", SIGTERM},
                                         form_end{"sighup", SIGHUP}),
                         [](const testing::TestParamInfo<form_end>& p) {
                           return std::string(p.param.what);
                         });

TEST_F(Faults, ReadOnlyDirectoryKeepsTheOldConfiguration) {
  if (!permissions_count())
    GTEST_SKIP() << "root is refused nothing, and setpriv is missing";
  const std::string old_config = "LINES=50\r\nNOTE=mine\r\n";
  write_file("QORVIEW.CFG", old_config);
  give_to_nobody();
  chmod(work.c_str(), 0555);
  run_options o;
  o.unprivileged = true;
  o.rows = 50;
  start(qorview_path, o);
  ASSERT_TRUE(wait_text_at(79, 23, "\u2500")) << term().screen_text();
  keys({"Space"});
  ASSERT_TRUE(wait_text_at(36, 49, "Press F1")) << term().screen_text();
  save_options();
  expect_restored(5, "Runtime error 5 at create " + temp_name + ".");
  EXPECT_EQ(read_file("QORVIEW.CFG"), old_config);
}

TEST_F(Faults, ReadOnlyDirectoryWithoutConfigurationIsTheFatalStopOnCreate) {
  if (!permissions_count())
    GTEST_SKIP() << "root is refused nothing, and setpriv is missing";
  give_to_nobody();
  chmod(work.c_str(), 0555);
  run_options o;
  o.unprivileged = true;
  to_menu(o);
  save_options();
  expect_restored(5, "Runtime error 5 at create QORVIEW.CFG.");
}

TEST_F(Faults, ReadOnlyDirectoryStopsTheFormBeforeTheFirstAnswer) {
  if (!permissions_count())
    GTEST_SKIP() << "root is refused nothing, and setpriv is missing";
  give_to_nobody();
  chmod(work.c_str(), 0555);
  run_options o;
  o.unprivileged = true;
  start(formgen_path, o);
  ASSERT_TRUE(wait_text_at(20, 6, "Can you display 50 line ANSi?"));
  type("n");
  keys({"Enter"});
  expect_restored(5, "Runtime error 5 at create QOR_REQ.FRM.");
}

TEST_F(Faults, VanishedDirectoryShowsNothingAndSavingIsTheFatalStop) {
  to_menu();
  fs::remove_all(work);
  open_document(4);
  expect_not_found("QOR-1193.NFO");
  escape();
  keys({"Right", "Enter"});
  ASSERT_TRUE(wait_text_at(35, 8, "Amber Fox"));
  keys({"Enter"});
  ASSERT_TRUE(wait_text_at(54, 12, "No ansi found")) << term().screen_text();
  keys({"Space"});
  escape();
  ASSERT_TRUE(wait_attr_at(29, 2, 0x7F));
  keys({"Right", "Enter", "Up", "Enter"});
  expect_restored(2, "Runtime error 2 at create QORVIEW.CFG.");
}

TEST_F(Faults, VanishedDirectoryStopsTheForm) {
  start(formgen_path);
  ASSERT_TRUE(wait_text_at(20, 6, "Can you display 50 line ANSi?"));
  fs::remove_all(work);
  type("n");
  keys({"Enter"});
  expect_restored(2, "Runtime error 2 at create QOR_REQ.FRM.");
}

// A save killed at each of its steps: QORVIEW.CFG holds the old setting,
// and the next run saves over what the killed one left.
struct kill_step {
  const char* syscalls;
  int when;
};

class SaveKilledAtAStep : public Faults,
                          public testing::WithParamInterface<kill_step> {};

TEST_P(SaveKilledAtAStep, LeavesTheOldConfiguration) {
  if (!have_command("strace")) GTEST_SKIP() << "strace is not installed";
  const std::string old_config = "LINES=25\r\nNOTE=keep me\r\n";
  write_file("QORVIEW.CFG", old_config);
  run_options o;
  o.rows = 50;
  // The temporary file by the name the program uses and by its full path
  // (which is what its descriptor shows).
  o.prefix = "strace -o /dev/null -P " + shell_quote(temp_name) + " -P " +
             shell_quote(path(temp_name)) +
             " -e inject=" + GetParam().syscalls +
             ":signal=KILL:when=" + std::to_string(GetParam().when) + " ";
  to_menu(o);
  keys({"Right", "Right", "Enter", "Enter", "Up", "Enter"});
  // Nothing can give the terminal back after kill -9; the next start has
  // a terminal of its own.
  ASSERT_EQ(wait_for_end(), 128 + SIGKILL);
  EXPECT_EQ(read_file("QORVIEW.CFG"), old_config);

  // The next run: a leftover temporary file does not stand in the way.
  o.prefix.clear();
  to_menu(o);
  keys({"Right", "Right", "Enter", "Enter", "Up", "Enter"});
  ASSERT_TRUE(term().wait_until([&] {
    return read_file("QORVIEW.CFG") == "LINES=50\r\nNOTE=keep me\r\n";
  })) << read_file("QORVIEW.CFG");
  EXPECT_FALSE(fs::exists(fs::symlink_status(path(temp_name))));
  quit_from_box();
  expect_restored(0);
}

INSTANTIATE_TEST_SUITE_P(
    Steps, SaveKilledAtAStep,
    testing::Values(kill_step{"openat", 1}, kill_step{"write", 1},
                    kill_step{"write", 4}, kill_step{"fsync", 1},
                    kill_step{"close", 1},
                    kill_step{"rename,renameat,renameat2", 1}),
    [](const testing::TestParamInfo<kill_step>& p) {
      std::string s = p.param.syscalls;
      s = s.substr(0, s.find(','));
      return s + std::to_string(p.param.when);
    });

// Saves over and over, killed at a random moment: the configuration is
// always one of the two, whole.
class SaveKilledAtRandom : public Faults,
                           public testing::WithParamInterface<int> {};

TEST_P(SaveKilledAtRandom, LeavesOneWholeConfiguration) {
  std::string note;
  for (int i = 0; i < 40; ++i) note += "NOTE " + std::to_string(i) + "\r\n";
  const std::string as25 = "LINES=25\r\n" + note, as50 = "LINES=50\r\n" + note;
  write_file("QORVIEW.CFG", as25);
  std::mt19937 random(static_cast<unsigned>(GetParam()));
  run_options o;
  o.rows = 50;
  for (int round = 0; round < 3; ++round) {
    write_file("QORVIEW.CFG", as25);
    to_menu(o);
    keys({"Right", "Right", "Enter", "Up"});
    ASSERT_TRUE(wait_attr_at(33, 17, 0x7F));
    // Toggle and save, again and again, typed as a person would (a long
    // burst could split an arrow key's sequence and read as Esc), while
    // this thread waits for the saves to run and kills at a moment of its
    // choice.
    std::atomic<bool> killed{false};
    std::thread typist([&] {
      for (int i = 0; i < 150 && !killed; ++i)
        keys({"Down", "Enter", "Up", "Enter"});
    });
    const bool saving = term().wait_until(
        [&] { return read_file("QORVIEW.CFG") != as25; }, tmux_wait * 2);
    if (saving)
      std::this_thread::sleep_for(std::chrono::microseconds(random() % 300000));
    kill(program_pid(), SIGKILL);
    killed = true;
    typist.join();
    ASSERT_TRUE(saving) << term().screen_text();
    ASSERT_EQ(wait_for_end(), 128 + SIGKILL);
    const std::string now = read_file("QORVIEW.CFG");
    EXPECT_TRUE(now == as25 || now == as50) << now;
  }
}

INSTANTIATE_TEST_SUITE_P(Seeds, SaveKilledAtRandom, testing::Values(1, 2, 3));

}  // namespace
