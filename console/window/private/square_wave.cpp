#include "console/window/private/square_wave.h"

square_wave::square_wave(int sample_rate)
    : rate_(sample_rate),
      ramp_step_(full_level * 1000 / (ramp_ms * sample_rate) + 1) {}

void square_wave::set_tone(unsigned hz) { tone_hz_ = hz; }

void square_wave::beep() { beep_left_ = beep_ms * rate_ / 1000; }

void square_wave::fill(int16_t* out, int count) {
  for (int i = 0; i < count; ++i) {
    const unsigned want = target_hz();
    if (beep_left_ > 0) --beep_left_;
    // A new frequency starts at once while sounding; from silence, or to
    // silence, the level ramps and the old frequency plays it out.
    if (want != 0 && level_ == 0) {
      playing_hz_ = want;
      phase_ = 0;
    } else if (want != 0) {
      playing_hz_ = want;
    }
    const int goal = want != 0 ? full_level : 0;
    if (level_ < goal)
      level_ = level_ + ramp_step_ < goal ? level_ + ramp_step_ : goal;
    else if (level_ > goal)
      level_ = level_ - ramp_step_ > goal ? level_ - ramp_step_ : goal;
    if (level_ == 0) {
      out[i] = 0;
      if (silent_run_ < settle_samples()) ++silent_run_;
      continue;
    }
    silent_run_ = 0;
    out[i] = static_cast<int16_t>(phase_ < 0.5 ? level_ : -level_);
    phase_ += static_cast<double>(playing_hz_) / rate_;
    if (phase_ >= 1) phase_ -= 1;
  }
}
