// What the terminal host and the window host share: when to look at the
// keyboard, when to show a frame, how delays and key reads wait, and how a
// run begins and ends. A host derived from it is only its device: it shows
// a frame, waits for input until a moment and takes what came into its key
// queue.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "console/host.h"
#include "console/pc_keyboard.h"

inline constexpr int64_t ms_ns = 1'000'000;

// Writes all of s to standard output, retrying what signals and a busy
// terminal interrupt; false once the output is gone. Async-signal-safe.
bool write_stdout(const char* s, std::size_t n);

class live_host : public console_host {
 public:
  // Runs entry on the console reset to its start, shows the last frame,
  // ends the device and prints the exit message; returns the exit status.
  int run(void (*entry)());

  // Presents the frame before each wait for a key.
  uint8_t read_key() final;

  // Called after every byte a file streams: the clock only every 64th
  // call (further apart while calls come more than four a microsecond),
  // the input about every millisecond, a frame every 16 ms. The rest is
  // out of line, so that this call stays a handful of instructions.
  bool key_waiting() final {
    if (--calls_left_ != 0) [[likely]]
      return keys_->has_key();
    return look_at_input();
  }
  // The calls before the next that looks at the device, while no key is
  // queued.
  std::size_t quiet_polls(std::size_t n) const final {
    return keys_->has_key() ? 0 : std::min<std::size_t>(n, calls_left_ - 1);
  }
  void skip_polls(std::size_t n) final {
    calls_left_ -= static_cast<unsigned>(n);
  }

  // Presents the frame, then waits to a deadline chained to the last
  // delay's, taking input meanwhile: Ctrl-Break ends it early.
  void delay(unsigned ms) final;

 protected:
  live_host() = default;
  ~live_host() override = default;

  // The queue the device decodes keys into; set in its constructor.
  void take_keys_from(pc_key_queue& keys) { keys_ = &keys; }

  // The monotonic clock in ns, and a sleep to a moment on it (a test puts
  // a clock of its own in).
  virtual int64_t clock_ns() const;
  virtual void sleep_until(int64_t moment);

 private:
  // The device from here on. Shows the console model.
  virtual void show_frame() = 0;
  // Waits until the moment until (-1: for ever) or until input comes, and
  // takes what came into the key queue; a wait on a moment already past
  // only takes what is there.
  virtual void wait_input(int64_t until) = 0;
  // read_key is about to wait for a key, again after each wake-up: the
  // device does what it does before such a wait and says until when (-1:
  // until input comes).
  virtual int64_t key_wait_until() = 0;
  // When the picture changes by itself after now (a blink), for a delay to
  // present it; -1: never.
  virtual int64_t picture_changes_at(int64_t now) const;
  // How much later than asked a wait may end (a device that waits in
  // whole milliseconds): a delay sleeps its last stretch exactly.
  virtual int64_t wait_slack_ns() const;
  // The program has ended and its last frame was shown: the device gives
  // back what it took.
  virtual void end() = 0;

  void present();
  [[gnu::noinline]] bool look_at_input();

  // Calls from one look at the clock to the next, and those left.
  static constexpr unsigned fewest_calls = 64, most_calls = 4096;
  pc_key_queue* keys_ = nullptr;
  unsigned look_every_ = fewest_calls;
  unsigned calls_left_ = fewest_calls;
  int64_t last_look_ = 0;
  int64_t last_poll_ = 0;
  int64_t last_frame_ = 0;
  int64_t last_deadline_ = 0;
};
