// The speaker: square waves at the tone's frequency that start and stop
// without a click, the beep of BEL, and silence without an audio device.
// Samples come from the generator itself and from SDL's disk audio driver.
#include "console/window/private/window_sound.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "console/host.h"
#include "console/screen.h"
#include "console/window/private/square_wave.h"
#include "console/window/window_host.h"
#include "support/temp_dir.h"
#include "window_support.h"

namespace {

constexpr int rate = window_sound::sample_rate;

// A stretch of sound between silences.
struct sound_run {
  int start, length;
  double hz;        // from the sign changes
  int first_level;  // magnitude of the first samples and the last
  int last_level;
  int peak;
};

// The runs of sound in samples, split where 20 ms or more are silent.
std::vector<sound_run> runs_of(const std::vector<int16_t>& s) {
  std::vector<sound_run> runs;
  std::size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && s[i] == 0) ++i;
    if (i == s.size()) break;
    const std::size_t start = i;
    std::size_t last = i, zeros = 0;
    for (; i < s.size() && zeros < rate / 50; ++i) {
      if (s[i] != 0) {
        last = i;
        zeros = 0;
      } else {
        ++zeros;
      }
    }
    sound_run r = {static_cast<int>(start),
                   static_cast<int>(last - start + 1),
                   0,
                   0,
                   0,
                   0};
    int changes = 0;
    for (std::size_t k = start + 1; k <= last; ++k) {
      if ((s[k] < 0) != (s[k - 1] < 0)) ++changes;
      r.peak = std::max(r.peak, std::abs(int{s[k]}));
    }
    r.hz = changes / 2.0 / (static_cast<double>(r.length) / rate);
    for (std::size_t k = 0; k < 4; ++k) {
      r.first_level = std::max(r.first_level, std::abs(int{s[start + k]}));
      r.last_level = std::max(r.last_level, std::abs(int{s[last - k]}));
    }
    runs.push_back(r);
    i = last + 1;
  }
  return runs;
}

std::vector<int16_t> play(square_wave& w, int ms) {
  std::vector<int16_t> out(static_cast<std::size_t>(ms) * rate / 1000);
  w.fill(out.data(), static_cast<int>(out.size()));
  return out;
}

void append(std::vector<int16_t>& to, const std::vector<int16_t>& more) {
  to.insert(to.end(), more.begin(), more.end());
}

TEST(SquareWave, ToneUntilSilenceRampedAtBothEnds) {
  square_wave w(rate);
  std::vector<int16_t> s = play(w, 10);
  w.set_tone(440);
  append(s, play(w, 500));
  w.set_tone(0);
  append(s, play(w, 100));
  const auto runs = runs_of(s);
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_NEAR(runs[0].hz, 440, 440 * 0.01);
  EXPECT_NEAR(runs[0].length, rate / 2 + square_wave::ramp_ms * rate / 1000,
              rate / 100);
  EXPECT_EQ(runs[0].peak, square_wave::full_level);
  EXPECT_LT(runs[0].first_level, square_wave::full_level / 20) << "no click";
  EXPECT_LT(runs[0].last_level, square_wave::full_level / 20) << "no click";
  EXPECT_FALSE(w.settled()) << "just stopped: the device may still play";
  play(w, square_wave::settle_ms);
  EXPECT_TRUE(w.settled());
}

TEST(SquareWave, NewFrequencyWhileSoundingKeepsThePhase) {
  square_wave w(rate);
  w.set_tone(300);
  std::vector<int16_t> s = play(w, 200);
  w.set_tone(1200);
  append(s, play(w, 200));
  const auto runs = runs_of(s);
  ASSERT_EQ(runs.size(), 1u) << "no gap between the tones";
  // No sample drops to a low level where the tones meet.
  for (std::size_t i = rate / 10; i < s.size() - 10; ++i)
    ASSERT_GE(std::abs(int{s[i]}), square_wave::full_level - 1) << i;
}

// Frequency over samples [from, to) from the sign changes.
double hz_between(const std::vector<int16_t>& s, int from, int to) {
  int changes = 0;
  for (int k = from + 1; k < to; ++k)
    if ((s[k] < 0) != (s[k - 1] < 0)) ++changes;
  return changes / 2.0 / (static_cast<double>(to - from) / rate);
}

TEST(SquareWave, BeepIsShortAndTheToneGoesOnAfter) {
  square_wave w(rate);
  w.beep();
  std::vector<int16_t> s = play(w, 400);
  auto runs = runs_of(s);
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_NEAR(runs[0].hz, square_wave::beep_hz, square_wave::beep_hz * 0.01);
  EXPECT_NEAR(runs[0].length,
              (square_wave::beep_ms + square_wave::ramp_ms) * rate / 1000,
              rate / 200);

  w.set_tone(500);
  w.beep();
  s = play(w, 400);
  runs = runs_of(s);
  ASSERT_EQ(runs.size(), 1u) << "the tone sounds on after the beep";
  const int beep_end = square_wave::beep_ms * rate / 1000;
  EXPECT_NEAR(hz_between(s, rate / 100, beep_end), square_wave::beep_hz, 15);
  EXPECT_NEAR(hz_between(s, beep_end + rate / 100, rate * 4 / 10), 500, 10);
}

// Plays what the programs play: a tone, another, the beep of BEL.
void play_tones() {
  tone(440);
  delay_millis(400);
  silence();
  delay_millis(200);
  tone(1000);
  delay_millis(300);
  silence();
  delay_millis(200);
  write_char(7);
  delay_millis(400);
}

std::vector<int16_t> read_samples(const std::string& path) {
  const std::string bytes = temp_dir::read(path);
  std::vector<int16_t> s(bytes.size() / 2);
  std::memcpy(s.data(), bytes.data(), s.size() * 2);
  return s;
}

TEST(WindowSound, TonesAndTheBeepOnTheAudioDevice) {
  temp_dir dir;
  const std::string audio = (dir.path() / "audio.raw").string();
  use_test_drivers(audio);
  reset_console();
  EXPECT_EQ(run_in_window(play_tones, {1}), 0);
  const auto runs = runs_of(read_samples(audio));
  ASSERT_EQ(runs.size(), 3u);
  const double hz[] = {440, 1000, square_wave::beep_hz};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_NEAR(runs[i].hz, hz[i], hz[i] * 0.02) << i;
    EXPECT_LT(runs[i].first_level, square_wave::full_level / 20) << i;
    EXPECT_LT(runs[i].last_level, square_wave::full_level / 20) << i;
  }
  // The tones last about as long as the program let them.
  EXPECT_GT(runs[0].length, rate * 3 / 10);
  EXPECT_GT(runs[1].length, rate * 2 / 10);
}

TEST(WindowSound, NoAudioDeviceIsSilenceAndNoError) {
  temp_dir dir;
  use_test_drivers((dir.path() / "audio.raw").string());
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  reset_console();
  EXPECT_EQ(run_in_window(play_tones, {1}), 0);
  EXPECT_EQ(exit_message(), "");
}

}  // namespace
