#include "console/window/private/window_sound.h"

#include "console/window/private/sdl_library.h"

bool window_sound::open() {
  if (device_ != 0) return true;
  if (unavailable_) return false;
  if (!load_sdl() || (!sdl.WasInit(SDL_INIT_AUDIO) &&
                      sdl.InitSubSystem(SDL_INIT_AUDIO) != 0)) {
    unavailable_ = true;
    return false;
  }
  SDL_AudioSpec want = {};
  want.freq = sample_rate;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = 512;  // about 12 ms: a beep starts when it should
  want.callback = feed;
  want.userdata = this;
  SDL_AudioSpec have;
  device_ = sdl.OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device_ == 0) {
    unavailable_ = true;  // no device now is no device for this run
    return false;
  }
  sdl.PauseAudioDevice(device_, 0);
  return true;
}

void window_sound::feed(void* self, uint8_t* stream, int bytes) {
  auto* s = static_cast<window_sound*>(self);
  s->wave_.fill(reinterpret_cast<int16_t*>(stream),
                bytes / static_cast<int>(sizeof(int16_t)));
}

void window_sound::tone(unsigned hz) {
  if (!open()) return;
  sdl.LockAudioDevice(device_);
  wave_.set_tone(hz);
  sdl.UnlockAudioDevice(device_);
}

void window_sound::silence() {
  if (device_ == 0) return;
  sdl.LockAudioDevice(device_);
  wave_.set_tone(0);
  sdl.UnlockAudioDevice(device_);
}

void window_sound::beep() {
  if (!open()) return;
  sdl.LockAudioDevice(device_);
  wave_.beep();
  sdl.UnlockAudioDevice(device_);
}

int window_sound::close_when_quiet() {
  if (device_ == 0) return 0;
  sdl.LockAudioDevice(device_);
  const bool toning = wave_.toning();
  const bool settled = wave_.settled();
  sdl.UnlockAudioDevice(device_);
  if (settled) close();
  return toning || settled ? 0 : square_wave::settle_ms;
}

void window_sound::close() {
  if (device_ == 0) return;
  sdl.CloseAudioDevice(device_);
  device_ = 0;
  wave_ = square_wave(sample_rate);
}
