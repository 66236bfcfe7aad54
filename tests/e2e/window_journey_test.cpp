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
#include "x_server.h"

namespace {

namespace fs = std::filesystem;

// A window's pixels as xwd dumps them (X Window Dump, ZPixmap, 32 bits a
// pixel), as 0xRRGGBB.
struct window_dump {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;
};

uint32_t card32(const std::string& d, std::size_t at) {
  return uint32_t(uint8_t(d[at])) << 24 | uint32_t(uint8_t(d[at + 1])) << 16 |
         uint32_t(uint8_t(d[at + 2])) << 8 | uint32_t(uint8_t(d[at + 3]));
}

bool parse_xwd(const std::string& d, window_dump& out) {
  if (d.size() < 100) return false;
  const uint32_t header = card32(d, 0);
  const uint32_t format = card32(d, 8), width = card32(d, 16),
                 height = card32(d, 20), byte_order = card32(d, 28),
                 bits_per_pixel = card32(d, 44), bytes_per_line = card32(d, 48),
                 red_mask = card32(d, 56), green_mask = card32(d, 60),
                 blue_mask = card32(d, 64), colours = card32(d, 76);
  if (format != 2 || bits_per_pixel != 32 || red_mask != 0xFF0000 ||
      green_mask != 0xFF00 || blue_mask != 0xFF)
    return false;
  const std::size_t start = header + std::size_t{colours} * 12;
  if (d.size() < start + std::size_t{bytes_per_line} * height) return false;
  out.width = static_cast<int>(width);
  out.height = static_cast<int>(height);
  out.pixels.resize(std::size_t{width} * height);
  for (uint32_t y = 0; y < height; ++y) {
    for (uint32_t x = 0; x < width; ++x) {
      const std::size_t at = start + y * bytes_per_line + x * 4;
      uint32_t v;
      if (byte_order == 0)  // least significant byte first
        v = uint32_t(uint8_t(d[at])) | uint32_t(uint8_t(d[at + 1])) << 8 |
            uint32_t(uint8_t(d[at + 2])) << 16;
      else
        v = card32(d, at) & 0xFFFFFF;
      out.pixels[y * width + x] = v;
    }
  }
  return true;
}

class WindowJourney : public testing::Test {
 protected:
  void SetUp() override {
    for (const char* tool : {"xdotool", "xwd"})
      ASSERT_EQ(run_command({"sh", "-c", std::string("command -v ") + tool},
                            nullptr, nullptr),
                0)
          << tool << " is not installed (scripts/check installs it)";
    server_ = std::make_unique<x_server>("1280x1024x24");
    if (server_->display().empty())
      GTEST_SKIP() << "the X server (Xvfb) cannot start here";
    dir_ = std::make_unique<temp_dir>();
    work_ = (dir_->path() / "pack").string();
    fs::copy(pack_path, work_, fs::copy_options::recursive);
  }

  void TearDown() override {
    end_process(viewer_);
    server_.reset();
    dir_.reset();
  }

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
    viewer_ =
        spawn({"sh", "-c", "cd \"$0\" && exec \"$1\" " + args + " </dev/null",
               work_, program},
              x_env());
    ASSERT_GT(viewer_, 0);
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

  std::unique_ptr<x_server> server_;
  std::unique_ptr<temp_dir> dir_;
  std::string work_;
  pid_t viewer_ = -1;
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

  start(qorview_path, "--window --scale 1", "qorview");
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
  start(QOR_QORART, "show --window --scale 1 AF-SUN.QOR", "qorart");
  if (HasFatalFailure()) return;
  const std::vector<uint32_t> png = qorart_picture(work_ + "/AF-SUN.QOR");
  ASSERT_EQ(png.size(), std::size_t{720 * 400});
  EXPECT_EQ(wait_for_either(png, png), "");
  // Esc at the file's end ends the show.
  x_tool({"xdotool", "mousemove", "--window", window_, "100", "100", "key",
          "Escape"});
  int status = -1;
  ASSERT_TRUE(wait_for([&] { return waitpid(viewer_, &status, WNOHANG) > 0; }));
  viewer_ = -1;
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

}  // namespace
