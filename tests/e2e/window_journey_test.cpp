// qorview in a real window: an X server of its own, keys typed with
// xdotool, the window read back with xwd and compared pixel for pixel with
// the picture of the same journey's screens, run on the test host and drawn
// from the glyph cells and the colour registers, and with qorart's picture
// of the art file it shows.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "art/art_support.h"
#include "console/screen.h"
#include "console/window/window_support.h"
#include "program_e2e.h"
#include "support/scenario.h"
#include "support/temp_dir.h"
#include "viewer/startup.h"
#include "x_pack_test.h"

namespace {

namespace fs = std::filesystem;

class WindowJourney : public XPackTest {
 protected:
  void SetUp() override { start_x({"xdotool", "xwd"}); }

  std::vector<std::string> x_env() const {
    return {"DISPLAY=" + server_->display()};
  }

  // Runs an X tool; its output.
  std::string x_tool(std::vector<std::string> argv) const {
    std::string out, err;
    setenv("DISPLAY", server_->display().c_str(), 1);
    const int status = run_command(argv, &out, &err);
    EXPECT_EQ(status, 0) << argv[0] << ": " << err;
    return out;
  }

  // Starts program with args (words for the shell) in the pack copy, off
  // a terminal, and finds its window by its title.
  void start(const std::string& program, const std::string& args,
             const std::string& title) {
    process_ =
        spawn({"sh", "-c", "cd \"$0\" && exec \"$1\" " + args + " </dev/null",
               work_, program},
              x_env());
    ASSERT_GT(process_, 0);
    window_ =
        x_tool({"xdotool", "search", "--sync", "--name", "^" + title + "$"});
    window_ = window_.substr(0, window_.find('\n'));
    ASSERT_FALSE(window_.empty());
  }

  // The window's pixels into d; "" or what went wrong.
  std::string dump(window_dump& d) const {
    std::string out, err;
    setenv("DISPLAY", server_->display().c_str(), 1);
    if (run_command({"xwd", "-silent", "-id", window_}, &out, &err) != 0)
      return "xwd: " + err;
    return parse_xwd(out, d) ? "" : "not a dump of 32-bit pixels";
  }

  // Waits for the window to show the model's picture (in either phase of
  // the blink); "" once it does, else how the last dump differed.
  std::string wait_for_picture(const console_state& model) {
    return wait_for_either(expected_picture(model, {true, false}),
                           expected_picture(model, {false, false}));
  }

  // Waits for the window to show one of two 720x400 pictures.
  std::string wait_for_either(const std::vector<uint32_t>& shown,
                              const std::vector<uint32_t>& hidden) {
    std::string why;
    wait_for(
        [&] {
          window_dump d;
          why = dump(d);
          if (!why.empty()) return false;
          if (d.width != 720 || d.height != 400) {
            why = "the window is " + std::to_string(d.width) + "x" +
                  std::to_string(d.height);
            return false;
          }
          if (d.pixels == shown || d.pixels == hidden) return true;
          for (std::size_t i = 0; i < shown.size(); ++i) {
            if (d.pixels[i] != shown[i]) {
              char text[120];
              std::snprintf(text, sizeof text,
                            "first difference at (%zu, %zu): wanted %06X, "
                            "got %06X",
                            i % 720, i / 720, shown[i], d.pixels[i]);
              why = text;
              break;
            }
          }
          return false;
        },
        std::chrono::seconds(10));
    return why;
  }

  std::string window_;
};

// qorart's picture of an art file in the window's face, 0xRRGGBB.
std::vector<uint32_t> qorart_picture(const std::string& file) {
  const std::string png = file + ".png";
  std::string out, err;
  EXPECT_EQ(run_command({QOR_QORART, "png", "-f", "vga9", "-r", "25", "--final",
                         "-o", png, file},
                        &out, &err),
            0)
      << err;
  const art_support::decoded_png image =
      art_support::decode_png(art_support::read_file(png));
  std::vector<uint32_t> pixels;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      const art_support::rgb c = image.at(x, y);
      pixels.push_back(uint32_t(c.r) << 16 | uint32_t(c.g) << 8 |
                       uint32_t(c.b));
    }
  return pixels;
}

// One step: the key a user presses (xdotool's name, the bytes a PC reads),
// and the art file the screen shows, if it shows one.
struct step {
  const char* name;
  const char* xdotool;
  std::string pc;
  const char* art = nullptr;
};

TEST_F(WindowJourney, EachScreenOfTheWindowIsTheModelsPicture) {
  const step steps[] = {
      {"intro", "x", "x"},
      {"menu bar", "Right", keys::right},
      {"ANSi Viewer", "Return", keys::enter},
      {"the artists", "Return", keys::enter},
      {"Amber Fox's files", "Return", keys::enter},
      {"an art file", "space", " ", "AF-CITY.QOR"},
      {"back in the list", "Escape", keys::esc},
      {"the artists again", "Escape", keys::esc},
      {"the menu bar again", "Right", keys::right},
      {"Options", "Return", keys::enter},
      {"the options box", "Return", keys::enter},
      {"50 rows", "", ""},
  };

  // The model at each wait, on the test host in the same pack.
  std::vector<console_state> models;
  {
    const fs::path before = fs::current_path();
    fs::current_path(work_);
    std::vector<std::string> handed;
    for (const step& s : steps)
      if (!s.pc.empty()) handed.push_back(s.pc);
    reset_console();
    scenario sc(handed_over{handed});
    sc.at_read = [&](std::size_t i) {
      if (sc.reads[i].waited) models.push_back(console);
    };
    sc.run(start_viewer);
    fs::current_path(before);
  }
  ASSERT_GE(models.size(), std::size(steps));
  EXPECT_EQ(models[std::size(steps) - 1].rows, 50) << "the journey's end";

  start(qorview_path, "--window --scale 1", "qorview - " + work_);
  if (HasFatalFailure()) return;
  for (std::size_t i = 0; i < std::size(steps); ++i) {
    const std::string why = wait_for_picture(models[i]);
    ASSERT_EQ(why, "") << "at " << steps[i].name;
    if (steps[i].art) {
      // qorart draws blinking text in its visible phase.
      const std::vector<uint32_t> png =
          qorart_picture(work_ + "/" + steps[i].art);
      ASSERT_EQ(png.size(), std::size_t{720 * 400});
      EXPECT_EQ(wait_for_either(png, png), "")
          << steps[i].art << ": the window against qorart png";
    }
    if (*steps[i].xdotool)
      x_tool({"xdotool", "mousemove", "--window", window_, "100", "100", "key",
              steps[i].xdotool});
  }
}

}  // namespace

namespace {

TEST_F(WindowJourney, QorartShowInAWindowIsItsPngPicture) {
  start(QOR_QORART, "show --window --scale 1 AF-SUN.QOR",
        "qorart - AF-SUN.QOR");
  if (HasFatalFailure()) return;
  const std::vector<uint32_t> png = qorart_picture(work_ + "/AF-SUN.QOR");
  ASSERT_EQ(png.size(), std::size_t{720 * 400});
  EXPECT_EQ(wait_for_either(png, png), "");
  // Esc at the file's end ends the show.
  x_tool({"xdotool", "mousemove", "--window", window_, "100", "100", "key",
          "Escape"});
  int status = -1;
  ASSERT_TRUE(
      wait_for([&] { return waitpid(process_, &status, WNOHANG) > 0; }));
  process_ = -1;
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

}  // namespace
