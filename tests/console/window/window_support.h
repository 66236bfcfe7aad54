// What the window tests share: SDL's dummy video driver and disk audio
// driver, the picture the console model should give (worked out here from
// the glyph cells and the colour registers, pixel by pixel), and a probe
// that hands SDL events to the program whenever it waits for a key.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "console/screen.h"
#include "console/window/private/vga_blink.h"
#include "console/window/private/window_probe.h"
#include "console/window/private/window_screen.h"

// Sets SDL to its dummy video driver and to the disk audio driver writing
// to audio_file. Call before a window opens.
void use_test_drivers(const std::string& audio_file);

// The 720x400 picture of the model at this blink phase, 0xRRGGBB; for a
// cell layer, 80 cells of its font by the screen's rows.
std::vector<uint32_t> expected_picture(const console_state& model,
                                       blink_phase phase);

// Compares what the window's surface holds with picture, placed and scaled
// as the screen says, black around it. "" when they agree, else where and
// how they first differ.
std::string surface_mismatch(const window_screen& screen,
                             const std::vector<uint32_t>& picture);

// SDL events a user makes.
SDL_Event key_down_event(SDL_Keycode sym, Uint16 mod = KMOD_NONE);
SDL_Event text_event(const char* utf8);
SDL_Event window_event(Uint8 which);
// The wheel turned by notches (up when more than 0).
SDL_Event wheel_event(int notches);

// A probe that checks every frame sent against the model and hands one
// group of events over each time the program waits with nothing queued.
// When the script has run out, the next wait ends the program with
// script_done; a program kept waiting (at_wait saying no) for more than
// give_up_seconds ends with gave_up.
class scripted_probe : public window_probe {
 public:
  explicit scripted_probe(std::vector<std::vector<SDL_Event>> script = {});
  ~scripted_probe() override;

  void frame_sent(const window_screen& screen, blink_phase phase) override;
  void waiting_for_key(window_screen& screen) override;

  // Called at each wait before the next events go in; returning false
  // hands nothing over this time (the program waits on).
  std::function<bool(window_screen&, int wait)> at_wait;
  // Called for each frame after it was checked.
  std::function<void(const window_screen&, blink_phase)> at_frame;

  static constexpr int script_done = 253;
  static constexpr int gave_up = 252;
  static constexpr int give_up_seconds = 10;
  int frames = 0;
  int waits = 0;
  std::vector<std::string> mismatches;  // one per frame that differed

 private:
  std::deque<std::vector<SDL_Event>> script_;
  Uint64 held_since_ = 0;  // ms; 0 while nothing holds the program
};
