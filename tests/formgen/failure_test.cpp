// How formgen ends when the request form file cannot be written, and on
// Ctrl-Break.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>

#include "form_screen_25.h"
#include "form_screen_50.h"
#include "formgen/form_file.h"
#include "formgen/formgen.h"
#include "formgen_support.h"
#include "support/cells.h"
#include "support/child_process.h"
#include "support/scenario.h"
#include "support/temp_dir.h"

namespace {

using namespace formgen_test;
namespace fs = std::filesystem;

answer_list numbered() {
  answer_list a;
  for (int i = 0; i < 13; ++i) a[i] = "answer " + std::to_string(i + 1);
  return a;
}

// The first n lines of text (CR LF ended).
std::string first_lines(const std::string& text, int n) {
  std::size_t pos = 0;
  for (int k = 0; k < n; ++k) pos = text.find("\r\n", pos) + 2;
  return text.substr(0, pos);
}

TEST(Failure, FileThatCannotBeCreatedStopsBeforeTheFirstAnswer) {
  for (bool rows_50 : {true, false}) {
    temp_dir dir;
    fs::create_directory(form_file_name);
    reset_console();
    scenario sc(typed_ahead{run_keys(rows_50 ? 'y' : 'n', numbered())});
    EXPECT_EQ(sc.run(formgen_entry), 5);
    EXPECT_EQ(exit_message(), "Runtime error 5 at create QOR_REQ.FRM.");
    // Only the question's two keys were read.
    EXPECT_EQ(sc.reads.size(), 2u);
    // The form stays on screen, in its mode.
    EXPECT_EQ(screen_rows(), rows_50 ? 50 : 25);
    EXPECT_EQ(rows_50 ? std::memcmp(cell_buffer, form_screen_50, 8000)
                      : std::memcmp(cell_buffer, form_screen_25, 4000),
              0);
    EXPECT_TRUE(fs::is_directory(form_file_name));
  }
}

TEST(Failure, ADeviceInItsPlaceIsRefusedOnCreate) {
  for (bool rows_50 : {true, false}) {
    temp_dir dir;
    fs::create_symlink("/dev/full", form_file_name);
    reset_console();
    scenario sc(typed_ahead{run_keys(rows_50 ? 'y' : 'n', numbered())});
    EXPECT_EQ(sc.run(formgen_entry), 5);
    EXPECT_EQ(exit_message(), "Runtime error 5 at create QOR_REQ.FRM.");
    EXPECT_EQ(sc.reads.size(), 2u);
    EXPECT_EQ(screen_rows(), rows_50 ? 50 : 25);
  }
}

// A file size limit turns a write past it into a failed write (EFBIG), so
// the disk fills up at a chosen line.
class file_size_limit {
 public:
  explicit file_size_limit(rlim_t bytes) {
    old_handler_ = std::signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &old_);
    rlimit lim = old_;
    lim.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &lim);
  }
  ~file_size_limit() {
    setrlimit(RLIMIT_FSIZE, &old_);
    std::signal(SIGXFSZ, old_handler_);
  }

 private:
  rlimit old_;
  void (*old_handler_)(int);
};

TEST(Failure, DiskFullAtAnAnswerKeepsTheLinesBeforeIt) {
  for (bool rows_50 : {true, false}) {
    for (int lines_fitting : {6, 10, 16, 17}) {
      temp_dir dir;
      const answer_list answers = numbered();
      const std::string whole = expected_file(rows_50, answers);
      const std::string kept = first_lines(whole, lines_fitting);
      reset_console();
      scenario sc(typed_ahead{run_keys(rows_50 ? 'y' : 'n', answers)});
      int status;
      {
        file_size_limit limit(kept.size());
        status = sc.run(formgen_entry);
      }
      EXPECT_EQ(status, 101) << rows_50 << " " << lines_fitting;
      EXPECT_EQ(exit_message(), "Runtime error 101 at write QOR_REQ.FRM.");
      EXPECT_EQ(temp_dir::read(form_file_name), kept);
      // No closing screen: the program stopped in the form's mode.
      EXPECT_EQ(screen_rows(), rows_50 ? 50 : 25);
    }
  }
}

TEST(Failure, CtrlBreakWhileAnAnswerIsTypedKeepsTheLinesWritten) {
  for (bool rows_50 : {true, false}) {
    temp_dir dir;
    const answer_list answers = numbered();
    reset_console();
    scenario sc(typed_ahead{run_keys(rows_50 ? 'y' : 'n', answers)});
    // In the middle of the fourth answer: fields 1-3 are in the file.
    std::size_t read = 2;
    for (int i = 0; i < 3; ++i) read += answers[i].size() + 1;
    const std::size_t break_read = read + 3;
    sc.at_read = [&](std::size_t index) {
      if (index == break_read) request_break();
    };
    EXPECT_EQ(sc.run(formgen_entry), 255);
    EXPECT_EQ(exit_message(), "^C");
    EXPECT_EQ(sc.reads.size(), break_read + 1);
    const std::string whole = expected_file(rows_50, answers);
    EXPECT_EQ(temp_dir::read(form_file_name),
              first_lines(whole, (rows_50 ? 5 : 4) + 3));
    // What was typed of the fourth answer before the break is on screen.
    const int row = 4 + (rows_50 ? 22 : 0);
    EXPECT_EQ(text_at(13, row, 3), "ans");
  }
}

// A run over a form that is already there, in each way a run can end.
struct earlier_form_case {
  const char* what;
  std::size_t break_at_read;  // 0: none
  std::size_t size_limit;     // 0: none
  int status;
  const char* message;
  bool replaced;
};

class OverAnEarlierForm : public testing::TestWithParam<earlier_form_case> {};

TEST_P(OverAnEarlierForm, StaysWholeUnlessTheNewOneIsComplete) {
  const earlier_form_case& c = GetParam();
  for (bool rows_50 : {true, false}) {
    temp_dir dir;
    const std::string earlier = expected_file(!rows_50, {"Earlier BBS"});
    temp_dir::write(form_file_name, earlier);
    ASSERT_EQ(chmod(form_file_name, 0640), 0);
    const answer_list answers = numbered();
    reset_console();
    scenario sc(typed_ahead{run_keys(rows_50 ? 'y' : 'n', answers)});
    sc.at_read = [&](std::size_t index) {
      if (c.break_at_read && index == c.break_at_read) request_break();
    };
    int status;
    {
      file_size_limit limit(c.size_limit ? c.size_limit : RLIM_INFINITY);
      status = sc.run(formgen_entry);
    }
    EXPECT_EQ(status, c.status) << rows_50;
    EXPECT_EQ(exit_message(), c.message);
    EXPECT_EQ(temp_dir::read(form_file_name),
              c.replaced ? expected_file(rows_50, answers) : earlier);
    EXPECT_EQ(temp_dir::mode(form_file_name), 0640u);
    // The new form's temporary file is gone, however the run ended.
    EXPECT_EQ(temp_dir::names(), std::set<std::string>{form_file_name});
  }
}

INSTANTIATE_TEST_SUITE_P(
    Ends, OverAnEarlierForm,
    testing::Values(earlier_form_case{"complete", 0, 0, 0, "", true},
                    earlier_form_case{"ctrl_break_after_one_answer", 2 + 9, 0,
                                      255, "^C", false},
                    earlier_form_case{"ctrl_break_at_the_closing_screen",
                                      2 + 9 * 9 + 4 * 10, 0, 255, "^C", true},
                    earlier_form_case{"disk_full", 0, 200, 101,
                                      "Runtime error 101 at write QOR_REQ.$$$.",
                                      false}),
    [](const testing::TestParamInfo<earlier_form_case>& p) {
      return std::string(p.param.what);
    });

TEST(Failure, AnEarlierFormThatMayNotBeWrittenIsRefusedAsBefore) {
  temp_dir dir;
  temp_dir::write(form_file_name, "mine\r\n");
  ASSERT_EQ(chmod(form_file_name, 0444), 0);
  // Run by a user the permission bits bind (nobody, under root), in a
  // folder that user may write.
  if (geteuid() == 0) {
    ASSERT_EQ(chmod(dir.path().c_str(), 0777), 0);
    ASSERT_EQ(chown(form_file_name, nobody_uid, nobody_uid), 0);
  }
  const child_outcome out = run_in_child(
      [](std::string& message) {
        reset_console();
        scenario sc(typed_ahead{run_keys('n', numbered())});
        const int status = sc.run(formgen_entry);
        message = exit_message();
        return status;
      },
      true);
  EXPECT_EQ(out.status, 5);
  EXPECT_EQ(out.text, "Runtime error 5 at create QOR_REQ.FRM.");
  EXPECT_EQ(temp_dir::read(form_file_name), "mine\r\n");
  EXPECT_EQ(temp_dir::names(), std::set<std::string>{form_file_name});
}

TEST(Failure, AnEarlierFormInAFolderThatTakesNoNewFileIsRewrittenInPlace) {
  temp_dir dir;
  temp_dir::write(form_file_name, "mine\r\n");
  // A user who may write the form but nothing new in its folder (nobody,
  // under root).
  if (geteuid() == 0) {
    ASSERT_EQ(chown(form_file_name, nobody_uid, nobody_uid), 0);
    ASSERT_EQ(chmod(form_file_name, 0600), 0);
  }
  ASSERT_EQ(chmod(dir.path().c_str(), 0555), 0);
  const answer_list answers = numbered();
  const child_outcome out = run_in_child(
      [&](std::string& message) {
        reset_console();
        scenario sc(typed_ahead{run_keys('n', answers)});
        const int status = sc.run(formgen_entry);
        message = exit_message();
        return status;
      },
      true);
  EXPECT_EQ(out.status, 0) << out.text;
  EXPECT_EQ(temp_dir::read(form_file_name), expected_file(false, answers));
  EXPECT_EQ(temp_dir::names(), std::set<std::string>{form_file_name});
}

TEST(Failure, ANewRunAfterAStoppedOneStartsAfresh) {
  temp_dir dir;
  reset_console();
  scenario broken(typed_ahead{run_keys('y', numbered())});
  broken.at_read = [](std::size_t index) {
    if (index == 5) request_break();
  };
  EXPECT_EQ(broken.run(formgen_entry), 255);
  reset_console();
  answer_list answers;
  answers[0] = "Second";
  scenario sc(typed_ahead{run_keys('n', answers)});
  EXPECT_EQ(sc.run(formgen_entry), 0);
  EXPECT_EQ(exit_message(), "");
  EXPECT_EQ(temp_dir::read(form_file_name), expected_file(false, answers));
  // The stopped run's last line was "y"; nothing recalls it in a new run.
  reset_console();
  scenario stopped(typed_ahead{run_keys('y', numbered())});
  stopped.at_read = [](std::size_t index) {
    if (index == 5) request_break();
  };
  EXPECT_EQ(stopped.run(formgen_entry), 255);
  reset_console();
  scenario recall(typed_ahead{"\x06n\r" + std::string(14, '\r')});
  EXPECT_EQ(recall.run(formgen_entry), 0);
  EXPECT_EQ(temp_dir::read(form_file_name), expected_file(false, {}));
}

}  // namespace
