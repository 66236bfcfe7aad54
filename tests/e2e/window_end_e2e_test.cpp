// The programs' windows on a real X server (Xvfb), from outside: the
// server killed, the window killed or destroyed by another client, each the
// end a closed window is (a hang-up, files kept, no word from Xlib); no
// display that answers, or no SDL at all, refused at once; the window's
// title and icon as the window manager reads them.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <link.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "console/window/private/window_icon.h"
#include "program_e2e.h"
#include "support/temp_dir.h"
#include "x_pack_test.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::string read_all(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// A program's end, as waitpid reports it.
struct program_end {
  bool ended = false;
  int raw = 0;
};

program_end wait_end(pid_t& pid, std::chrono::milliseconds timeout = 10s) {
  program_end e;
  e.ended =
      wait_for([&] { return waitpid(pid, &e.raw, WNOHANG) == pid; }, timeout);
  if (e.ended) pid = -1;
  return e;
}

bool hung_up(const program_end& e) {
  return e.ended && WIFSIGNALED(e.raw) && WTERMSIG(e.raw) == SIGHUP;
}

std::string how(const program_end& e) {
  if (!e.ended) return "still running";
  if (WIFSIGNALED(e.raw)) return sigabbrev_np(WTERMSIG(e.raw));
  return "status " + std::to_string(WEXITSTATUS(e.raw));
}

class WindowFromOutside : public XPackTest {
 protected:
  void SetUp() override { start_x({"xdotool", "xprop"}); }

  // Starts program with args (words for the shell) in the pack copy, off
  // a terminal, its stderr kept; waits for its window.
  void start(const std::string& program, const std::string& args) {
    process_ =
        spawn({"sh", "-c",
               "cd \"$0\" && exec \"$1\" " + args + " </dev/null 2>\"$2\"",
               work_, program, errors()},
              {"DISPLAY=" + server_->display()});
    ASSERT_GT(process_, 0);
    window_ = x_tool(
        {"xdotool", "search", "--sync", "--pid", std::to_string(process_)});
    window_ = window_.substr(0, window_.find('\n'));
    ASSERT_FALSE(window_.empty());
  }

  std::string x_tool(const std::vector<std::string>& argv) const {
    std::string out, err;
    setenv("DISPLAY", server_->display().c_str(), 1);
    const int status = run_command(argv, &out, &err);
    EXPECT_EQ(status, 0) << argv[0] << ": " << err;
    return out;
  }

  void type(const std::string& keys) const {
    x_tool({"xdotool", "mousemove", "--window", window_, "100", "100", "key",
            "--delay", "30", keys});
  }

  std::string errors() const { return (dir_->path() / "stderr").string(); }

  std::string window_;
};

TEST_F(WindowFromOutside, TheServerEndingIsAHangUpAndTheFormIsKept) {
  start(formgen_path, "--window --scale 1");
  if (HasFatalFailure()) return;
  // The 25-row form and a first answer, which goes to the file at once.
  type("n");
  type("Return");
  const std::string form = work_ + "/QOR_REQ.FRM";
  std::this_thread::sleep_for(500ms);
  for (const char* k : {"M", "y", "space", "B", "B", "S", "Return"}) type(k);
  ASSERT_TRUE(wait_for([&] {
    return read_all(form).find("System Name            : My BBS\r\n") !=
           std::string::npos;
  })) << read_all(form);
  const std::string written = read_all(form);
  server_->kill_now();
  const program_end e = wait_end(process_);
  EXPECT_TRUE(hung_up(e)) << how(e);
  EXPECT_EQ(read_all(errors()), "");
  EXPECT_EQ(read_all(form), written);
}

struct outside_end {
  const char* what;
  std::vector<std::string> tool;  // the window's id goes last
};

class AnotherClient : public WindowFromOutside,
                      public testing::WithParamInterface<outside_end> {};

TEST_P(AnotherClient, EndingTheWindowIsAHangUp) {
  start(qorview_path, "--window --scale 1");
  if (HasFatalFailure()) return;
  // Past the intro to the menu, where nothing changes and nothing blinks.
  type("x");
  std::this_thread::sleep_for(2s);
  std::vector<std::string> argv = GetParam().tool;
  argv.push_back(window_);
  x_tool(argv);
  const program_end e = wait_end(process_);
  EXPECT_TRUE(hung_up(e)) << how(e);
  EXPECT_EQ(read_all(errors()), "");
}

INSTANTIATE_TEST_SUITE_P(
    Ways, AnotherClient,
    testing::Values(
        // XKillClient: the server closes the program's connection.
        outside_end{"killed", {"xdotool", "windowkill"}},
        // XDestroyWindow: the connection stays, the window goes.
        outside_end{"destroyed", {"xdotool", "windowclose"}}),
    [](const testing::TestParamInfo<outside_end>& p) {
      return std::string(p.param.what);
    });

// The numbers of a CARDINAL property as xprop prints them.
std::vector<uint32_t> cardinals(const std::string& xprop_line) {
  std::vector<uint32_t> v;
  std::stringstream in(xprop_line.substr(xprop_line.find('=') + 1));
  std::string n;
  while (std::getline(in, n, ','))
    v.push_back(static_cast<uint32_t>(std::stoul(n)));
  return v;
}

TEST_F(WindowFromOutside, TheIconIsTheDesktopsIconOnTheWindowItself) {
  start(qorview_path, "--window --scale 1");
  if (HasFatalFailure()) return;
  const std::vector<uint32_t> icon = cardinals(
      x_tool({"xprop", "-id", window_, "-notype", "32c", "_NET_WM_ICON"}));
  ASSERT_EQ(icon.size(), 2u + 48 * 48);
  EXPECT_EQ(icon[0], 48u);
  EXPECT_EQ(icon[1], 48u);
  const auto at = [&](int x, int y) { return icon[2 + y * 48 + x]; };
  // What dist/qorview.svg draws: the VGA's blue screen, the letter's cyan
  // blocks, the palette strip's brown, the rounded corner left clear.
  EXPECT_EQ(at(5, 5), 0xFF0000AAu);
  EXPECT_EQ(at(20, 11), 0xFF55FFFFu);
  EXPECT_EQ(at(10, 41), 0xFFAA5500u);
  EXPECT_EQ(at(0, 0), 0u);
  EXPECT_EQ(at(2, 2), 0xFF000000u);
  EXPECT_TRUE(std::equal(icon.begin() + 2, icon.end(), window_icon_pixels));
}

struct title_case {
  const char* what;
  std::string program;
  std::string folder;  // "": none given, the pack copy is the current one
  std::string title;   // after "PROGRAM - "; "": the pack copy's path
  // For qorart: the command, before folder, which then names an art file.
  std::string command = {};
};

class WindowTitle : public WindowFromOutside,
                    public testing::WithParamInterface<title_case> {};

TEST_P(WindowTitle, NamesTheProgramAndItsFolder) {
  const title_case& c = GetParam();
  if (!c.command.empty())
    temp_dir::write(work_ + "/" + c.folder, "art\r\n");
  else if (!c.folder.empty())
    fs::create_directory(work_ + "/" + c.folder);
  start(c.program, c.command + " --window --scale 1" +
                       (c.folder.empty() ? "" : " " + shell_quote(c.folder)));
  if (HasFatalFailure()) return;
  const std::string name = fs::path(c.program).filename().string();
  EXPECT_EQ(x_tool({"xdotool", "getwindowname", window_}),
            name + " - " + (c.title.empty() ? work_ : c.title) + "\n");
}

INSTANTIATE_TEST_SUITE_P(
    Programs, WindowTitle,
    testing::Values(
        title_case{"qorview_in_its_folder", qorview_path, "", ""},
        title_case{"formgen_in_its_folder", formgen_path, "", ""},
        title_case{"qorview_given_a_folder", qorview_path, "March pack",
                   "March pack"},
        // A name that would retitle a terminal is shown, not obeyed.
        title_case{"a_name_with_control_bytes", qorview_path,
                   "pack\x1b]0;x\x07\xff", "pack\\x1B]0;x\\x07\\xFF"},
        // qorart names the file it shows.
        title_case{"qorart_show", qorart_path, "Sun set.ANS", "Sun set.ANS",
                   "show"},
        title_case{"qorart_view", qorart_path, "art\x1b]0;x\x07.ANS",
                   "art\\x1B]0;x\\x07.ANS", "view"}),
    [](const testing::TestParamInfo<title_case>& p) {
      return std::string(p.param.what);
    });

// Where no window can be: refused at once with one line, status 1.
struct refused_case {
  const char* what;
  std::vector<std::string> environment;
  std::string program;
  std::string line;  // after "PROGRAM: "
};

class NoWindow : public testing::TestWithParam<refused_case> {};

TEST_P(NoWindow, IsRefusedAtOnce) {
  const refused_case& c = GetParam();
  temp_dir dir;
  const std::string err = (dir.path() / "stderr").string();
  // Wayland's client library looks in XDG_RUNTIME_DIR, finds nothing and
  // says nothing.
  std::vector<std::string> argv = {"env",
                                   "-u",
                                   "DISPLAY",
                                   "-u",
                                   "WAYLAND_DISPLAY",
                                   "-u",
                                   "SDL_VIDEODRIVER",
                                   "XDG_RUNTIME_DIR=" + dir.path().string()};
  argv.insert(argv.end(), c.environment.begin(), c.environment.end());
  argv.insert(
      argv.end(),
      {"sh", "-c", "exec \"$0\" --window </dev/null 2>\"$1\"", c.program, err});
  pid_t pid = spawn(argv);
  ASSERT_GT(pid, 0);
  const program_end e = wait_end(pid, 20s);
  if (!e.ended) end_process(pid);
  ASSERT_TRUE(e.ended) << "the program hangs without a window";
  EXPECT_TRUE(WIFEXITED(e.raw) && WEXITSTATUS(e.raw) == 1) << how(e);
  EXPECT_EQ(read_all(err),
            fs::path(c.program).filename().string() + ": " + c.line + "\n");
}

const std::string no_display = "no display for a window";

INSTANTIATE_TEST_SUITE_P(
    Displays, NoWindow,
    testing::Values(
        refused_case{"no_server", {"DISPLAY=:8917"}, qorview_path, no_display},
        refused_case{
            "no_server_formgen", {"DISPLAY=:8917"}, formgen_path, no_display},
        refused_case{"garbage", {"DISPLAY=garbage"}, qorview_path, no_display},
        refused_case{"a_bogus_wayland_display_only",
                     {"WAYLAND_DISPLAY=bogus"},
                     qorview_path,
                     no_display}),
    [](const testing::TestParamInfo<refused_case>& p) {
      return std::string(p.param.what);
    });

// The file the dynamic loader finds for SDL's soname here; "" if none.
std::string sdl_library_file() {
  void* h = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
  if (!h) return "";
  link_map* map = nullptr;
  std::string file;
  if (dlinfo(h, RTLD_DI_LINKMAP, &map) == 0 && map) file = map->l_name;
  dlclose(h);
  return file;
}

TEST_F(WindowFromOutside, WithoutSdlAWindowIsRefusedSayingWhatToInstall) {
  const std::string library = sdl_library_file();
  if (geteuid() != 0 || library.empty() ||
      run_command({"sh", "-c", "command -v unshare"}, nullptr, nullptr) != 0)
    GTEST_SKIP() << "hiding the SDL library needs root and unshare";
  // In a mount namespace of its own, the library is an empty file.
  std::string out, err;
  const int status = run_command(
      {"unshare", "-m", "sh", "-c",
       "mount --bind /dev/null \"$0\" && cd \"$2\" && DISPLAY=\"$3\" exec "
       "\"$1\" --window </dev/null",
       library, qorview_path, work_, server_->display()},
      &out, &err);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(err,
            "qorview: no SDL2 library for a window (install "
            "libsdl2-2.0-0)\n");
}

}  // namespace
