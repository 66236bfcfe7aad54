#include "program_e2e.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "console/utf8.h"

namespace fs = std::filesystem;

void ProgramE2E::SetUp() {
  if (!tmux_session::available()) GTEST_SKIP() << "tmux is not installed";
  std::string dir_template = (fs::temp_directory_path() / "qor-e2e-XXXXXX");
  ASSERT_NE(mkdtemp(dir_template.data()), nullptr);
  dir = dir_template;
  // The unprivileged user must reach the pack copy.
  chmod(dir.c_str(), 0755);
  work = dir + "/pack";
  fs::copy(pack_path, work, fs::copy_options::recursive);
}

void ProgramE2E::TearDown() {
  if (session_ && program_running()) kill(program_pid(), SIGKILL);
  session_.reset();
  if (dir.empty()) return;
  // Whatever a test made unreadable or read-only goes away too.
  std::error_code ec;
  for (const auto& e : fs::recursive_directory_iterator(
           dir, fs::directory_options::skip_permission_denied, ec))
    if (!e.is_symlink()) chmod(e.path().c_str(), 0755);
  fs::remove_all(dir, ec);
}

std::string ProgramE2E::scratch(const std::string& name) const {
  return dir + "/" + name;
}

bool ProgramE2E::running_as_root() { return geteuid() == 0; }

bool ProgramE2E::have_command(const std::string& name) {
  return run_command({"sh", "-c", "command -v " + shell_quote(name)}, nullptr,
                     nullptr) == 0;
}

bool ProgramE2E::permissions_count() {
  return !running_as_root() || have_command("setpriv");
}

void ProgramE2E::start(const std::string& program, const run_options& o) {
  // A program of an earlier start in this test is over and gone.
  if (session_ && program_running()) kill(program_pid(), SIGKILL);
  session_.reset();
  std::filesystem::remove(scratch("pid"));
  std::filesystem::remove(scratch("status"));
  std::filesystem::remove(scratch("go"));
  std::filesystem::remove(scratch("output"));
  std::string prefix = o.prefix;
  if (o.unprivileged && running_as_root())
    prefix = "setpriv --reuid=" + std::to_string(nobody_id) +
             " --regid=" + std::to_string(nobody_id) + " --clear-groups " +
             prefix;
  std::string arguments;
  for (const std::string& a : o.arguments) arguments += " " + shell_quote(a);
  const std::string go = shell_quote(scratch("go"));
  const std::string before = shell_quote(scratch("before"));
  const std::string script =
      "while [ ! -e " + go + " ]; do sleep 0.02; done; cd " +
      shell_quote(o.folder.empty() ? work : o.folder) +
      " || exit 99; printf 'before-marker\\n'; stty -g > " + before +
      "; sh -c 'echo $$ > \"$0\"; exec \"$@\"' " + shell_quote(scratch("pid")) +
      " " + prefix + shell_quote(program) + arguments + "; s=$?; echo $s > " +
      shell_quote(scratch("status")) + "; echo \"status=$s\"; stty -g > " +
      shell_quote(scratch("after")) +
      "; stty -icanon -echo min 0 time 3; head -c 256 > " +
      shell_quote(scratch("stray")) + "; stty \"$(cat " + before +
      ")\"; echo after-marker; exec sleep 600";
  tmux_options options;
  options.columns = o.columns;
  options.rows = o.rows;
  session_ = std::make_unique<tmux_session>(script, options);
  // A title of our own and a clipboard tmux would fill from the pane: a
  // program that let a file's bytes through would change them.
  own_title = "qor-e2e-title";
  term().tmux({"select-pane", "-t", term().target(), "-T", own_title});
  term().tmux({"set-option", "-s", "set-clipboard", "on"});
  // Every byte the pane is sent, for what capture-pane cannot show.
  term().tmux({"pipe-pane", "-o", "-t", term().target(),
               "cat >> " + shell_quote(scratch("output"))});
  std::ofstream(scratch("go")).put('\n');
  ASSERT_TRUE(term().wait_until([&] { return program_pid() > 0; }));
}

std::string ProgramE2E::capture() const {
  return session_->tmux(
      {"capture-pane", "-p", "-e", "-N", "-t", session_->target()});
}

pane_screen ProgramE2E::screen() const {
  // A frame can reach tmux in pieces: the screen counts once it holds
  // still for a moment.
  std::string last = capture();
  for (int i = 0; i < 100; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(15));
    std::string now = capture();
    if (now == last) break;
    last = std::move(now);
  }
  return pane_screen::parse(last);
}

pane_screen ProgramE2E::settled_screen(std::chrono::milliseconds quiet) const {
  std::string last = capture();
  auto since = std::chrono::steady_clock::now();
  const auto end = since + tmux_wait;
  while (std::chrono::steady_clock::now() < end) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::string now = capture();
    if (now != last) {
      last = std::move(now);
      since = std::chrono::steady_clock::now();
    } else if (std::chrono::steady_clock::now() - since >= quiet) {
      break;
    }
  }
  return pane_screen::parse(last);
}

bool ProgramE2E::wait_screen(
    const std::function<bool(const pane_screen&)>& check,
    std::chrono::milliseconds timeout) const {
  return session_->wait_until(
      [&] { return check(pane_screen::parse(capture())); }, timeout);
}

bool ProgramE2E::wait_text(const std::string& text,
                           std::chrono::milliseconds timeout) const {
  return wait_screen([&](const pane_screen& s) { return s.contains(text); },
                     timeout);
}

bool ProgramE2E::wait_text_at(int column, int row, const std::string& text,
                              std::chrono::milliseconds timeout) const {
  const int length = static_cast<int>(utf8_to_u32(text).size());
  return wait_screen(
      [&](const pane_screen& s) { return s.text(column, row, length) == text; },
      timeout);
}

bool ProgramE2E::wait_attr_at(int column, int row, int attr,
                              std::chrono::milliseconds timeout) const {
  return wait_screen(
      [&](const pane_screen& s) { return s.attr(column, row) == attr; },
      timeout);
}

void ProgramE2E::escape() {
  keys({"Escape"});
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
}

int ProgramE2E::wait_for_end() const {
  std::string s;
  session_->wait_until(
      [&] {
        s = read_file(scratch("status"));
        return !s.empty();
      },
      tmux_wait * 2);
  return s.empty() ? -1 : std::atoi(s.c_str());
}

int ProgramE2E::program_pid() const {
  std::ifstream in(scratch("pid"));
  int pid = 0;
  in >> pid;
  return pid;
}

bool ProgramE2E::program_running() const {
  const int pid = program_pid();
  if (pid <= 0) return false;
  // A zombie is not running: its parent shell reaps it at once.
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string s;
  std::getline(stat, s);
  const auto paren = s.rfind(')');
  return paren != std::string::npos && paren + 2 < s.size() &&
         s[paren + 2] != 'Z';
}

std::string ProgramE2E::read_file(const std::string& name) const {
  std::ifstream in(name.front() == '/' ? name : path(name), std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void ProgramE2E::write_file(const std::string& name,
                            const std::string& bytes) const {
  std::ofstream out(path(name), std::ios::binary);
  out << bytes;
}

void ProgramE2E::give_to_nobody() const {
  if (!running_as_root()) return;
  if (chown(work.c_str(), nobody_id, nobody_id) != 0) return;
  for (const auto& e : fs::directory_iterator(work))
    if (lchown(e.path().c_str(), nobody_id, nobody_id) != 0) return;
}

void ProgramE2E::expect_modes_untouched(bool alternate) const {
  // No string sequence (title, clipboard, device control) ever reaches
  // the terminal: the programs send none of their own.
  const std::string out = read_file(scratch("output"));
  for (const char* intro : {"\x1b]", "\x1bP", "\x1b_", "\x1b^", "\x1bX"})
    EXPECT_EQ(out.find(intro), std::string::npos) << "sent: " << intro + 1;
  EXPECT_EQ(session_->pane_format("#{alternate_on}"), alternate ? "1" : "0");
  EXPECT_EQ(session_->pane_format("#{pane_title}"), own_title);
  EXPECT_EQ(session_->tmux({"list-buffers"}), "") << "a clipboard write";
  EXPECT_EQ(session_->pane_format(
                "#{insert_flag}#{keypad_cursor_flag}#{keypad_flag}"
                "#{mouse_any_flag}#{mouse_all_flag}#{mouse_button_flag}"
                "#{mouse_standard_flag}#{mouse_sgr_flag}#{origin_flag}"),
            "000000000");
}

void ProgramE2E::expect_restored(int status, const std::string& message) {
  ASSERT_TRUE(session_->wait_for_text("after-marker", tmux_wait * 2))
      << session_->screen_text();
  const std::string text = session_->screen_text();
  // Exactly this on the user's screen, nothing of the program's in between.
  const std::string expected =
      "before-marker\n" + (message.empty() ? "" : message + "\n") +
      "status=" + std::to_string(status) + "\nafter-marker";
  EXPECT_NE(text.find(expected), std::string::npos)
      << "expected\n"
      << expected << "\non screen\n"
      << text;
  EXPECT_EQ(text.find("before-marker"), 0u) << text;
  const std::string before = read_file(scratch("before"));
  EXPECT_FALSE(before.empty());
  EXPECT_EQ(before, read_file(scratch("after"))) << "terminal settings";
  EXPECT_EQ(read_file(scratch("stray")), "") << "input left for the shell";
  EXPECT_TRUE(session_->cursor_visible());
  EXPECT_EQ(session_->pane_format("#{wrap_flag}"), "1");
  // The cursor's style: the last one set is the terminal's default.
  std::string out;
  session_->wait_until([&] {
    out = read_file(scratch("output"));
    return out.find("after-marker") != std::string::npos;
  });
  std::string last_style;
  for (std::size_t at = out.find("\x1b["); at != std::string::npos;
       at = out.find("\x1b[", at + 1)) {
    std::size_t end = at + 2;
    while (end < out.size() && out[end] >= '0' && out[end] <= '9') ++end;
    if (out.compare(end, 2, " q") == 0)
      last_style = out.substr(at, end + 2 - at);
  }
  if (!last_style.empty()) {
    EXPECT_EQ(last_style, "\x1b[0 q");
  }
  expect_modes_untouched(false);
  // What is printed after shows in the user's own colours.
  const pane_screen s = screen();
  for (int r = 1; r <= s.rows(); ++r) {
    if (s.row_text(r) != "after-marker") continue;
    EXPECT_EQ(s.at(1, r).fg, -1);
    EXPECT_EQ(s.at(1, r).bg, -1);
  }
}
