// A cell layer in the window: every frame pixel for pixel against the
// layer's cells in its own font (8 pixels wide and 14 high here, so the
// picture is 640x350 placed in the 720x400 window), blinking cells at the
// VGA's rate, a change of font, the cells again once it is gone; and the
// mouse wheel as keys, only while asked for.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "console/cell_layer.h"
#include "console/keys.h"
#include "console/screen.h"
#include "console/screen_events.h"
#include "console/window/window_host.h"
#include "support/temp_dir.h"
#include "window_support.h"

namespace {

std::unique_ptr<cell_layer> layer;
std::string keys_read;

void font_of_seed(layer_font& f, int width, int height, unsigned seed) {
  f.width = width;
  f.height = height;
  for (int g = 0; g < layer_font_glyphs; ++g)
    for (int y = 0; y < height; ++y) {
      seed = seed * 1103515245 + 12345;
      f.rows[g][y] = static_cast<uint16_t>((seed >> 16) & ((1 << width) - 1));
    }
  ++f.version;
}

// Shows the layer, reads keys until q, changes the font at f, and goes
// back to the cells at c.
void layer_program() {
  font_of_seed(layer->font, 8, 14, 7);
  for (int i = 0; i < 80 * 50; ++i) {
    const uint32_t rgb = static_cast<uint32_t>(i) * 2654435761u;
    layer->cells[i] = {
        static_cast<uint16_t>((i * 37) % 512 |
                              (i % 9 == 0 ? layer_cell::blink_bit : 0)),
        rgb & 0xFFFFFF, (rgb >> 8) & 0x3F3F3F};
  }
  write_text("cells");  // the cursor after them, in the layer too
  show_cell_layer(layer.get());
  for (;;) {
    const uint8_t k = read_key();
    keys_read.push_back(static_cast<char>(k));
    if (k == 'w') ask_host_events(event_wheel);
    if (k == 'o') ask_host_events(0);
    if (k == 'f') font_of_seed(layer->font, 9, 16, 99);
    if (k == 'c') show_cell_layer(nullptr);
    if (k == 'q') return;
  }
}

class CellLayerWindow : public testing::Test {
 protected:
  void SetUp() override {
    use_test_drivers((dir_.path() / "audio.raw").string());
    reset_console();
    layer = std::make_unique<cell_layer>();
    keys_read.clear();
  }
  void TearDown() override { layer.reset(); }
  temp_dir dir_;
};

TEST_F(CellLayerWindow, EveryFrameIsTheLayerInItsFont) {
  scripted_probe probe({{wheel_event(1)},
                        {text_event("w")},
                        {wheel_event(1), wheel_event(-2)},
                        {text_event("o")},
                        {wheel_event(-1), text_event("f")},
                        {text_event("c")},
                        {text_event("q")}});
  std::vector<int> widths, heights;
  bool blink_hidden = false;
  probe.at_frame = [&](const window_screen& screen, blink_phase phase) {
    widths.push_back(screen.picture().width());
    heights.push_back(screen.picture().height());
    if (!phase.text_shown && screen.picture().width() == 640)
      blink_hidden = true;
  };
  // The first keys wait until the blink went off once.
  probe.at_wait = [&](window_screen&, int) { return blink_hidden; };
  EXPECT_EQ(run_in_window(layer_program, {1}), 0);
  EXPECT_TRUE(probe.mismatches.empty())
      << probe.mismatches.size() << " of " << probe.frames << ": "
      << probe.mismatches.front() << " / " << probe.mismatches.back();
  EXPECT_TRUE(blink_hidden);
  // The wheel only between w and o: one notch up, two down.
  EXPECT_EQ(keys_read, std::string("w\0\xF1\0\xF2\0\xF2ofcq", 11));
  ASSERT_FALSE(widths.empty());
  EXPECT_EQ(widths.front(), 640);
  EXPECT_EQ(heights.front(), 350);
  // The font of 9x16 draws 720x400, the cells 720x400 again.
  EXPECT_EQ(widths.back(), 720);
  EXPECT_EQ(heights.back(), 400);
}

TEST(CellLayerPlacement, ASmallerPictureIsCentredAtTheLargestWholeScale) {
  const placement p = place_picture(1440, 800, 640, 350);
  EXPECT_EQ(p.scale, 2);
  EXPECT_EQ(p.x, 80);
  EXPECT_EQ(p.y, 50);
  const placement tall = place_picture(720, 400, 720, 800);
  EXPECT_EQ(tall.scale, 1);
  EXPECT_EQ(tall.y, -200);
}

}  // namespace
