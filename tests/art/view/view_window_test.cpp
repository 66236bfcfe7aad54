// qorart view in the window on SDL's dummy driver: every frame the window
// sends is the cell layer drawn in the picture's font, pixel for pixel;
// keys and wheel events scroll it as they do in the terminal.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "art/view/view.h"
#include "console/cell_layer.h"
#include "console/screen.h"
#include "console/window/window_host.h"
#include "console/window/window_support.h"
#include "support/temp_dir.h"

namespace {

view_request request;
std::vector<std::string> failed;
void view_request_files() { view_files(request, failed); }

std::string status_row() {
  std::string row;
  for (int x = 1; x <= 80; ++x)
    row.push_back(
        static_cast<char>(console.layer->cells[24 * 80 + x - 1].code));
  return row;
}

TEST(ViewWindow, ScrollsByKeysAndWheelEveryFrameAsTheLayerSays) {
  temp_dir dir;
  use_test_drivers((dir.path() / "audio.raw").string());
  std::string art;
  for (int i = 1; i <= 60; ++i)
    art += "\x1b[1;" + std::to_string(31 + i % 7) + ";4" +
           std::to_string(i % 8) + "mROW " + std::to_string(i) +
           " \xdb\xb1\xb2 \x1b[5mblink\x1b[0m\r\n";
  temp_dir::write("ART.ANS", art);
  request = {};
  request.files = {"ART.ANS"};
  failed.clear();
  scripted_probe probe({{key_down_event(SDLK_DOWN)},
                        {wheel_event(-1)},
                        {key_down_event(SDLK_END)},
                        {text_event("q")}});
  std::vector<std::string> statuses;
  std::vector<int> widths;
  probe.at_wait = [&](window_screen& screen, int) {
    statuses.push_back(status_row());
    widths.push_back(screen.picture().width());
    return true;
  };
  EXPECT_EQ(run_in_window(view_request_files, {1}), 0);
  EXPECT_TRUE(probe.mismatches.empty()) << probe.mismatches.front();
  EXPECT_GE(probe.frames, 4);
  ASSERT_EQ(statuses.size(), 4u);
  EXPECT_NE(statuses[0].find("rows 1-24 of 60"), std::string::npos);
  EXPECT_NE(statuses[1].find("rows 2-25 of 60"), std::string::npos);
  EXPECT_NE(statuses[2].find("rows 5-28 of 60"), std::string::npos);
  EXPECT_NE(statuses[3].find("rows 37-60 of 60"), std::string::npos);
  EXPECT_EQ(widths[0], 720);  // the VGA's 9x16 face
  EXPECT_TRUE(failed.empty());
}

}  // namespace
