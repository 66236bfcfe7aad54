// The PC speaker as samples: a square wave at the tone's frequency until
// silence, and the short beep of BEL over whatever sounds. Every start and
// stop ramps the level over a few milliseconds, so nothing clicks; a change
// of frequency keeps the wave's phase.
#pragma once

#include <cstdint>

class square_wave {
 public:
  explicit square_wave(int sample_rate);

  void set_tone(unsigned hz);  // 0: silence
  void beep();

  // The next count samples.
  void fill(int16_t* out, int count);
  // A tone is on (until silence).
  bool toning() const { return tone_hz_ != 0; }
  // Nothing has sounded for settle_ms of samples: what the device still
  // holds to play is silence too.
  bool settled() const {
    return target_hz() == 0 && silent_run_ >= settle_samples();
  }

  static constexpr unsigned beep_hz = 896;  // what a PC's BIOS beeps at
  static constexpr int beep_ms = 150;
  static constexpr int ramp_ms = 4;
  static constexpr int settle_ms = 200;
  static constexpr int16_t full_level = 6000;

 private:
  unsigned target_hz() const { return beep_left_ > 0 ? beep_hz : tone_hz_; }
  int settle_samples() const { return settle_ms * rate_ / 1000; }

  int rate_;
  int ramp_step_;  // level change per sample
  unsigned tone_hz_ = 0;
  int beep_left_ = 0;  // samples of beep still to play
  unsigned playing_hz_ = 0;
  int level_ = 0;
  double phase_ = 0;    // 0 to 1 through one period
  int silent_run_ = 0;  // samples of silence since the last sound
};
