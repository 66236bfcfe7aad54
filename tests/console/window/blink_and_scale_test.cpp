// The VGA's blink rates and the whole-factor placement of the picture.
#include <gtest/gtest.h>

#include "console/window/private/vga_blink.h"
#include "console/window/private/window_scale.h"

namespace {

constexpr int64_t ms = 1'000'000;

TEST(Blink, SixteenFramesOfSeventyHertzForTextEightForTheCursor) {
  struct at {
    int64_t ns;
    bool text, cursor;
  };
  // A frame is 1/70 s: 8 frames end at 114.29 ms, 16 at 228.57 ms.
  const at cases[] = {
      {0, true, true},          {114 * ms, true, true},
      {115 * ms, true, false},  {228 * ms, true, false},
      {229 * ms, false, true},  {342 * ms, false, true},
      {343 * ms, false, false}, {457 * ms, false, false},
      {458 * ms, true, true},   {70 * 32 * 1000 * ms / 70, true, true},
  };
  for (const at& c : cases) {
    const blink_phase p = blink_at(c.ns);
    EXPECT_EQ(p.text_shown, c.text) << c.ns / ms << " ms";
    EXPECT_EQ(p.cursor_shown, c.cursor) << c.ns / ms << " ms";
  }
}

TEST(Blink, NextEdgeIsTheFirstNanosecondOfTheNewPhase) {
  for (int64_t period : {cursor_blink_frames, text_blink_frames}) {
    int64_t t = 0;
    for (int edge = 1; edge <= 20; ++edge) {
      const int64_t next = next_blink_edge(t, period);
      EXPECT_GT(next, t);
      EXPECT_EQ(vga_frames(next), edge * period);
      EXPECT_EQ(vga_frames(next - 1), edge * period - 1);
      t = next;
    }
    // 20 periods of 8 or 16 frames at 70 Hz.
    EXPECT_EQ(t, (20 * period * 1'000'000'000 + 69) / 70);
  }
}

TEST(Scale, LargestWholeFactorCentredOnBlack) {
  struct fit {
    int width, height;
    placement want;
  };
  const fit cases[] = {
      {720, 400, {0, 0, 1}},
      {1439, 799, {359, 199, 1}},
      {1440, 800, {0, 0, 2}},
      {1920, 1080, {240, 140, 2}},
      {2560, 1440, {200, 120, 3}},
      {3840, 2160, {120, 80, 5}},
      {1440, 400, {360, 0, 1}},
      {700, 300, {-10, -50, 1}},
      {720 * 20, 400 * 20, {720 * 2, 400 * 2, largest_scale}},
  };
  for (const fit& c : cases) {
    const placement p = place_picture(c.width, c.height);
    EXPECT_EQ(p.x, c.want.x) << c.width << "x" << c.height;
    EXPECT_EQ(p.y, c.want.y) << c.width << "x" << c.height;
    EXPECT_EQ(p.scale, c.want.scale) << c.width << "x" << c.height;
  }
}

}  // namespace
