// Save Options beside other saves and other users: two viewers saving in
// one folder at once, a lock held for ever, a temporary name that cannot be
// freed (another user's leftover in a shared folder, a folder), and a disk
// that fills up half way. Every save either completes or stops with the
// old file whole, and leaves no temporary file behind.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <set>
#include <string>

#include "console/host.h"
#include "console/screen.h"
#include "console/test_host/test_host.h"
#include "support/child_process.h"
#include "support/temp_dir.h"
#include "viewer/config.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const std::string temp_disk_name = "········.···";

// Saves with rows rows; the exit status and message.
int save_with(int rows, std::string& message) {
  reset_console();
  set_text_mode(rows);
  test_host host;
  const int status = run_program(host, save_options);
  message = exit_message();
  return status;
}

child_outcome save_in_child(int rows, bool unprivileged = false,
                            std::chrono::milliseconds deadline = 10s) {
  return run_in_child(
      [rows](std::string& message) { return save_with(rows, message); },
      unprivileged, deadline);
}

TEST(SavesAtOnce, TakeTurnsAndAllComplete) {
  temp_dir dir;
  const std::string note = "NOTE=kept\r\n";
  temp_dir::write("QORVIEW.CFG", "LINES=25\r\n" + note);
  // Two viewers, each saving over and over; without turns the one would
  // delete the other's temporary file, or rename it away under it.
  const auto saver = [](int rows) {
    return [rows](std::string& message) {
      for (int i = 0; i < 200; ++i)
        if (const int status = save_with(i % 2 ? rows : 75 - rows, message))
          return status;
      return 0;
    };
  };
  const pid_t first = fork();
  if (first == 0) _exit(run_in_child(saver(25), false, 60s).status);
  const child_outcome second = run_in_child(saver(50), false, 60s);
  int raw = 0;
  waitpid(first, &raw, 0);
  ASSERT_TRUE(WIFEXITED(raw));
  EXPECT_EQ(WEXITSTATUS(raw), 0);
  EXPECT_TRUE(second.ended);
  EXPECT_EQ(second.status, 0) << second.text;
  const std::string now = temp_dir::read("QORVIEW.CFG");
  EXPECT_TRUE(now == "LINES=25\r\n" + note || now == "LINES=50\r\n" + note)
      << now;
  EXPECT_EQ(temp_dir::names(), std::set<std::string>{"QORVIEW.CFG"});
}

TEST(SavesAtOnce, ALockHeldForEverIsWaitedForAFewSecondsOnly) {
  temp_dir dir;
  temp_dir::write("QORVIEW.CFG", "LINES=25\r\n");
  // Another process holds the folder's lock and a temporary file of its
  // own, and never lets go.
  temp_dir::write(temp_disk_name, "LINES=25\r\nunfinished\r\n");
  const int held = open(".", O_RDONLY | O_DIRECTORY);
  ASSERT_GE(held, 0);
  const pid_t holder = fork();
  if (holder == 0) {
    if (flock(held, LOCK_EX) != 0) _exit(1);
    pause();
    _exit(0);
  }
  close(held);
  // The holder has the lock when the save starts.
  const int probe = open(".", O_RDONLY | O_DIRECTORY);
  while (flock(probe, LOCK_EX | LOCK_NB) == 0) {
    flock(probe, LOCK_UN);
    usleep(1000);
  }
  close(probe);
  const auto start = std::chrono::steady_clock::now();
  const child_outcome out = save_in_child(50);
  const auto took = std::chrono::steady_clock::now() - start;
  kill(holder, SIGKILL);
  waitpid(holder, nullptr, 0);
  ASSERT_TRUE(out.ended) << "the save waited for ever";
  EXPECT_EQ(out.status, 0) << out.text;
  EXPECT_GE(took, 1s);
  EXPECT_EQ(temp_dir::read("QORVIEW.CFG"), "LINES=50\r\n");
  // The other's file is not taken for a stale one.
  EXPECT_EQ(temp_dir::read(temp_disk_name), "LINES=25\r\nunfinished\r\n");
  EXPECT_EQ(temp_dir::names(),
            (std::set<std::string>{"QORVIEW.CFG", temp_disk_name}));
}

TEST(StaleTemporary, AnotherUsersInASharedFolderIsSavedAround) {
  if (geteuid() != 0) GTEST_SKIP() << "another user's file needs root";
  temp_dir dir;
  // A folder all may write, where only an entry's owner may remove it.
  ASSERT_EQ(chmod(dir.path().c_str(), 01777), 0);
  temp_dir::write(temp_disk_name, "left by root\r\n");
  temp_dir::write("QORVIEW.CFG", "LINES=25\r\nNOTE=mine\r\n");
  ASSERT_EQ(chown("QORVIEW.CFG", nobody_uid, nobody_uid), 0);
  for (int save = 0; save < 2; ++save) {
    const child_outcome out = save_in_child(save ? 25 : 50, true);
    ASSERT_TRUE(out.ended);
    EXPECT_EQ(out.status, 0) << out.text;
  }
  EXPECT_EQ(temp_dir::read("QORVIEW.CFG"), "LINES=25\r\nNOTE=mine\r\n");
  EXPECT_EQ(temp_dir::read(temp_disk_name), "left by root\r\n");
  EXPECT_EQ(temp_dir::names(),
            (std::set<std::string>{"QORVIEW.CFG", temp_disk_name}));
}

TEST(StaleTemporary, AFolderAtTheNameIsSavedAround) {
  temp_dir dir;
  temp_dir::write("QORVIEW.CFG", "LINES=25\r\nTITLE=keep me\r\n");
  fs::create_directory(temp_disk_name);
  temp_dir::write(temp_disk_name + "/inside", "x");
  std::string message;
  EXPECT_EQ(save_with(50, message), 0) << message;
  EXPECT_EQ(temp_dir::read("QORVIEW.CFG"), "LINES=50\r\nTITLE=keep me\r\n");
  EXPECT_EQ(temp_dir::read(temp_disk_name + "/inside"), "x");
  EXPECT_EQ(temp_dir::names(),
            (std::set<std::string>{"QORVIEW.CFG", temp_disk_name}));
}

TEST(DiskFull, TheHalfWrittenTemporaryGoesBeforeTheFatalStop) {
  temp_dir dir;
  const std::string before = "LINES=25\r\nNOTE=a line of some length\r\n";
  temp_dir::write("QORVIEW.CFG", before);
  // A file size limit fails the write past it (EFBIG), as a full disk
  // would: the first line fits, the second does not.
  const child_outcome out = run_in_child([](std::string& message) {
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit = {12, RLIM_INFINITY};
    setrlimit(RLIMIT_FSIZE, &limit);
    return save_with(50, message);
  });
  ASSERT_TRUE(out.ended);
  EXPECT_EQ(out.status, 101);
  EXPECT_EQ(out.text, "Runtime error 101 at write " +
                          std::string(config_temp_name) + ".");
  EXPECT_EQ(temp_dir::read("QORVIEW.CFG"), before);
  EXPECT_EQ(temp_dir::names(), std::set<std::string>{"QORVIEW.CFG"});
}

}  // namespace
