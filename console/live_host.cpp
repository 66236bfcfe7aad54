#include "console/live_host.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

#include "console/delay_timing.h"
#include "console/screen.h"

bool write_stdout(const char* s, std::size_t n) {
  while (n > 0) {
    const ssize_t w = write(STDOUT_FILENO, s, n);
    if (w > 0) {
      s += w;
      n -= static_cast<std::size_t>(w);
    } else if (w < 0 && errno == EAGAIN) {
      pollfd out = {STDOUT_FILENO, POLLOUT, 0};
      poll(&out, 1, 100);
    } else if (w < 0 && errno != EINTR) {
      return false;  // the output is gone
    }
  }
  return true;
}

int live_host::run(void (*entry)()) {
  // Nothing carried over from an earlier run in the same process.
  look_every_ = calls_left_ = fewest_calls;
  last_look_ = last_poll_ = last_frame_ = last_deadline_ = 0;
  // The display the program finds: 25 rows in the standard colours.
  reset_console();
  const int status = run_program(*this, entry);
  present();
  end();
  char message[exit_message_utf8_size];
  const std::size_t n = exit_message_utf8(message, sizeof message);
  if (n > 0) write_stdout(message, n);
  return status;
}

uint8_t live_host::read_key() {
  for (;;) {
    if (keys_->has_key()) return keys_->pop_key();
    if (break_requested()) return 0;  // the console ends the program
    present();
    wait_input(key_wait_until());
  }
}

bool live_host::look_at_input() {
  const int64_t now = clock_ns();
  // Calls that come fast are looked at less often, so that reading the
  // clock costs them little; they still come within 64 us of a look.
  const int64_t since = now - last_look_;
  if (since < 16'000 && look_every_ < most_calls)
    look_every_ *= 2;
  else if (since > 64'000 && look_every_ > fewest_calls)
    look_every_ /= 2;
  calls_left_ = look_every_;
  last_look_ = now;
  if (now - last_poll_ >= ms_ns) {
    last_poll_ = now;
    wait_input(now);
  }
  if (now - last_frame_ >= 16 * ms_ns) present();
  return keys_->has_key();
}

void live_host::delay(unsigned ms) {
  present();
  wait_input(clock_ns());  // keys typed and Ctrl-C during a fade count
  const int64_t deadline = delay_deadline(last_deadline_, clock_ns(), ms);
  last_deadline_ = deadline;
  const int64_t slack = wait_slack_ns();
  while (!break_requested()) {
    const int64_t now = clock_ns();
    if (now >= deadline) break;
    // A long delay still shows what changes by itself.
    const int64_t change = picture_changes_at(now);
    const int64_t until = change >= 0 && change < deadline ? change : deadline;
    if (until - now > 2 * slack)
      wait_input(until - slack);
    else
      sleep_until(until);
    if (until == change && clock_ns() >= change) present();
  }
  // The frame shown before the wait stood for all of it: output streaming
  // on from here (a paced display between its waits) is due a frame only
  // a frame's time from now, not at once.
  last_frame_ = clock_ns();
}

void live_host::present() {
  settle_screen();
  show_frame();
  last_frame_ = clock_ns();
}

int64_t live_host::clock_ns() const {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return int64_t{t.tv_sec} * 1'000'000'000 + t.tv_nsec;
}

void live_host::sleep_until(int64_t moment) {
  const timespec t = {static_cast<time_t>(moment / 1'000'000'000),
                      static_cast<long>(moment % 1'000'000'000)};
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &t, nullptr) ==
         EINTR) {
  }
}

int64_t live_host::picture_changes_at(int64_t) const { return -1; }

int64_t live_host::wait_slack_ns() const { return 0; }
