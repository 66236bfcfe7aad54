// What the window shows, pixel by pixel, against what the glyph cells and
// the colour registers say the console model looks like: a whole journey
// through qorview, blink and cursor, scaling, resizing and full screen.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <set>
#include <thread>

#include "console/screen.h"
#include "console/window/window_host.h"
#include "support/temp_dir.h"
#include "viewer/startup.h"
#include "window_support.h"

namespace {

std::vector<SDL_Event> key(SDL_Keycode sym, Uint16 mod = KMOD_NONE) {
  return {key_down_event(sym, mod)};
}
std::vector<SDL_Event> typed(const char* text) { return {text_event(text)}; }

// Counts the palettes seen: a fade shows each of its steps.
struct palette_key {
  uint8_t p[64][3];
  friend bool operator<(const palette_key& a, const palette_key& b) {
    return std::memcmp(a.p, b.p, sizeof a.p) < 0;
  }
};

class WindowPictures : public testing::Test {
 protected:
  void SetUp() override {
    use_test_drivers((dir_.path() / "audio.raw").string());
  }
  temp_dir dir_;
};

// The art file: a hidden description, then blinking and steady text.
const char* const blinking_art =
    "\x1b[0;30;40mBlink art\x1b[250D\r\n"
    "\x1b[5;1;33;44mBLINKING\x1b[0m \x1b[1;37;41mSTEADY\x1b[0m\r\n";

TEST_F(WindowPictures, QorviewJourneyEveryFrameAsTheModelSays) {
  temp_dir::write("AF-BLINK.QOR", blinking_art);
  scripted_probe probe({
      typed("x"),        // the intro
      key(SDLK_RIGHT),   // ANSi Viewer
      key(SDLK_RETURN),  // the artists
      key(SDLK_RETURN),  // Amber Fox's files
      key(SDLK_RETURN),  // the art file
      typed(" "),        // back to the list
      key(SDLK_ESCAPE),  // the artists
      key(SDLK_ESCAPE),  // the menu
      key(SDLK_RIGHT),   // Options
      key(SDLK_RETURN),  // its box
      key(SDLK_RETURN),  // 50 rows
      key(SDLK_ESCAPE),
      key(SDLK_RIGHT),
      key(SDLK_RETURN),
      typed("y"),
  });
  // The art file is on screen while row 2 starts with its blinking text.
  auto art_shown = [] {
    return cell_at(1, 2)[0] == 'B' && cell_at(2, 2)[0] == 'L';
  };
  std::set<palette_key> palettes;
  std::set<bool> blink_seen;
  probe.at_frame = [&](const window_screen&, blink_phase phase) {
    palette_key k;
    std::memcpy(k.p, console.palette, sizeof k.p);
    palettes.insert(k);
    if (art_shown()) blink_seen.insert(phase.text_shown);
  };
  // What the user had in front of them at the waits that matter.
  bool intro = false, menu = false, fifty = false;
  probe.at_wait = [&](window_screen&, int wait) {
    if (wait == 0) intro = console.palette[63][0] == 63;
    if (art_shown()) return blink_seen.size() == 2;  // wait on until it blinked
    menu = menu || (screen_rows() == 25 && cell_at(36, 24)[0] == 'P');
    fifty = fifty || screen_rows() == 50;
    return true;
  };
  const int status = run_in_window(start_viewer, {1});
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(probe.mismatches.empty())
      << probe.mismatches.size() << " of " << probe.frames
      << " frames differ; the first: " << probe.mismatches.front();
  EXPECT_TRUE(intro) << "the intro stood in full colour at the first wait";
  EXPECT_TRUE(menu) << "the menu screen was shown";
  EXPECT_EQ(blink_seen.size(), 2u) << "the art's blinking text blinked";
  EXPECT_TRUE(fifty) << "the 50-row toggle was shown";
  // The intro fades in from black and out again: each of the 64 levels of
  // brightness was a frame of its own.
  EXPECT_GE(palettes.size(), 64u);
}

}  // namespace

namespace {

// A blinking word, a steady one and the normal cursor after it.
void blink_and_cursor() {
  set_cursor_shape(cursor_normal);
  text_attr = 0x9E;
  write_text("BLINK");
  text_attr = 0x1F;
  write_text(" STEADY");
  for (;;) read_key();
}

TEST_F(WindowPictures, TextAndCursorBlinkThroughAllFourPhases) {
  scripted_probe probe;
  std::set<std::pair<bool, bool>> phases;
  probe.at_frame = [&](const window_screen&, blink_phase p) {
    phases.insert({p.text_shown, p.cursor_shown});
  };
  // Waits on, woken only by the blink, until every phase was drawn.
  probe.at_wait = [&](window_screen&, int) { return phases.size() == 4; };
  EXPECT_EQ(run_in_window(blink_and_cursor, {1}), scripted_probe::script_done);
  EXPECT_TRUE(probe.mismatches.empty()) << probe.mismatches.front();
  EXPECT_EQ(phases.size(), 4u);
  // One frame at each change of the cursor, nothing in between.
  EXPECT_LE(probe.frames, probe.waits + 1);
}

void still_screen() {
  set_cursor_shape(cursor_hidden);
  text_attr = 0x1F;
  write_text("Nothing blinks here");
  for (;;) read_key();
}

TEST_F(WindowPictures, NothingBlinkingMeansNoWakeUpUntilAKey) {
  scripted_probe probe;
  std::thread typist;
  probe.at_wait = [&](window_screen&, int wait) {
    if (wait > 0) return true;  // the second wait ends the run
    typist = std::thread([] {
      std::this_thread::sleep_for(std::chrono::milliseconds(400));
      SDL_Event e = text_event("k");
      SDL_PushEvent(&e);
    });
    return false;  // the key comes from the typist
  };
  EXPECT_EQ(run_in_window(still_screen, {1}), scripted_probe::script_done);
  typist.join();
  // Asleep from the first wait to the key: the second wait is the one
  // after the key was read.
  EXPECT_EQ(probe.waits, 2);
  EXPECT_EQ(probe.frames, 1);
  EXPECT_TRUE(probe.mismatches.empty()) << probe.mismatches.front();
}

// A full screen of every character in every attribute.
void every_glyph() {
  set_cursor_shape(cursor_hidden);
  for (int i = 0; i < 80 * 25 - 1; ++i) {
    text_attr = static_cast<uint8_t>(i * 7 & 0x7F);
    write_char(static_cast<uint8_t>(
        i == 7 || i == 8 || i == 10 || i == 13 ? 'x' : i & 0xFF));
  }
  for (;;) read_key();
}

TEST_F(WindowPictures, ScaledByWholeFactorsCentredOnBlackWhenResized) {
  std::vector<placement> seen;
  scripted_probe probe;
  probe.at_wait = [&](window_screen& screen, int wait) {
    seen.push_back(screen.where());
    switch (wait) {
      case 0:
        SDL_SetWindowSize(screen.window(), 1600, 900);
        return false;
      case 1:
        SDL_SetWindowSize(screen.window(), 1000, 600);
        return false;
      case 2: {
        // Alt+Enter: full screen on the dummy driver's 1024x768 display.
        SDL_Event e = key_down_event(SDLK_RETURN, KMOD_LALT);
        SDL_PushEvent(&e);
        return false;
      }
      default:
        return true;
    }
  };
  EXPECT_EQ(run_in_window(every_glyph, {2}), scripted_probe::script_done);
  EXPECT_TRUE(probe.mismatches.empty()) << probe.mismatches.front();
  ASSERT_EQ(seen.size(), 4u);
  const placement wanted[] = {
      {0, 0, 2}, {80, 50, 2}, {140, 100, 1}, {152, 184, 1}};
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(seen[i].x, wanted[i].x) << i;
    EXPECT_EQ(seen[i].y, wanted[i].y) << i;
    EXPECT_EQ(seen[i].scale, wanted[i].scale) << i;
  }
}

}  // namespace
