#include "console/window/window_host.h"

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <thread>

#include "console/delay_timing.h"
#include "console/host.h"
#include "console/screen.h"
#include "console/window/private/sdl_library.h"
#include "console/window/private/window_keys.h"
#include "console/window/private/window_probe.h"
#include "console/window/private/window_screen.h"
#include "console/window/private/window_sound.h"

namespace {

int64_t now_ns() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return int64_t{t.tv_sec} * 1000000000 + t.tv_nsec;
}

constexpr int64_t ms_ns = 1000000;

window_probe* probe = nullptr;
char error_text[256];

// The signals that end a program. They wait, blocked, for a thread of
// their own, which hands them to the program's thread as an event: SDL's
// wait for events cannot be woken from a signal handler.
constexpr int ending_signals[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT};
std::atomic<int> ending_signal{0};
Uint32 signal_event = 0;

sigset_t ending_set() {
  sigset_t set;
  sigemptyset(&set);
  for (int sig : ending_signals) sigaddset(&set, sig);
  return set;
}

// Dies of sig as it would have without us.
[[noreturn]] void die_of(int sig) {
  signal(sig, SIG_DFL);
  sigset_t one;
  sigemptyset(&one);
  sigaddset(&one, sig);
  pthread_sigmask(SIG_UNBLOCK, &one, nullptr);
  raise(sig);
  _exit(128 + sig);
}

void watch_signals() {
  const sigset_t set = ending_set();
  int sig = 0;
  while (sigwait(&set, &sig) != 0) {
  }
  ending_signal = sig;
  SDL_Event e = {};
  e.type = signal_event;
  sdl.PushEvent(&e);
  // A program that does not come to the host within a second (busy
  // outside it) ends all the same; the window goes with the process.
  timespec second = {1, 0};
  while (nanosleep(&second, &second) != 0 && errno == EINTR) {
  }
  die_of(sig);
}

class window_host final : public console_host {
 public:
  bool open(const window_options& options) {
    if (!sdl.WasInit(SDL_INIT_VIDEO) && sdl.InitSubSystem(SDL_INIT_VIDEO) != 0)
      return false;
    // On X11 a surface of shared memory, not a texture through OpenGL: it
    // is up in a few milliseconds and sends only the rows that changed.
    if (std::strcmp(sdl.GetCurrentVideoDriver(), "x11") == 0)
      sdl.SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (!screen_.open(program_invocation_short_name, options.scale))
      return false;
    sdl.StartTextInput();
    // Nothing carried over from an earlier run in the same process.
    keys_ = window_keyboard();
    start_ = now_ns();
    calls_ = 0;
    last_poll_ = last_frame_ = last_deadline_ = 0;
    return true;
  }

  void close() {
    sound_.close();
    screen_.close();
  }

  uint8_t read_key() override {
    for (;;) {
      if (keys_.queue().has_key()) return keys_.queue().pop_key();
      if (break_requested()) return 0;  // the console ends the program
      present();
      if (probe) {
        // What the probe pushed is a wake-up of its own: handled, the
        // loop comes round to the probe again rather than sleeping.
        probe->waiting_for_key(screen_);
        if (handle_events() || keys_.queue().has_key() || break_requested())
          continue;
      }
      // Asleep until an event comes, or the blink's next change, or the
      // moment the audio device can close.
      const int64_t now = now_ns();
      int64_t wake = next_blink(now);
      const int sound_ms = sound_.close_when_quiet();
      if (sound_ms > 0 && (wake < 0 || now + sound_ms * ms_ns < wake))
        wake = now + sound_ms * ms_ns;
      wait_events(wake);
    }
  }

  bool key_waiting() override {
    // Runs after every byte of a streamed file: the clock only every few
    // calls, SDL's events about every millisecond, a frame every 16 ms.
    if ((++calls_ & 63) != 0) [[likely]]
      return keys_.queue().has_key();
    return look_at_events();
  }

  [[gnu::noinline]] bool look_at_events() {
    const int64_t now = now_ns();
    if (now - last_poll_ >= ms_ns) {
      last_poll_ = now;
      handle_events();
    }
    if (now - last_frame_ >= 16 * ms_ns) present();
    return keys_.queue().has_key();
  }

  void delay(unsigned ms) override {
    present();
    handle_events();  // keys typed and Ctrl-C during a fade count
    const int64_t deadline = delay_deadline(last_deadline_, now_ns(), ms);
    last_deadline_ = deadline;
    // Ctrl-Break cuts the wait short: the program ends at once.
    while (!break_requested()) {
      const int64_t now = now_ns();
      if (now >= deadline) break;
      // A long delay still shows the blink.
      const int64_t edge = next_blink(now);
      const int64_t until = edge >= 0 && edge < deadline ? edge : deadline;
      if (until - now > 2 * ms_ns) {
        // SDL waits in whole milliseconds; the last one is slept exactly.
        wait_events(until - ms_ns);
      } else {
        timespec t = {static_cast<time_t>(until / 1000000000),
                      static_cast<long>(until % 1000000000)};
        while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &t, nullptr) ==
               EINTR) {
        }
      }
      if (until == edge && now_ns() >= edge) present();
    }
    // The frame shown before the wait stood for all of it: output streaming
    // on from here (a paced display between its waits) is due a frame only
    // a frame's time from now.
    last_frame_ = now_ns();
  }

  void tone(unsigned hz) override { sound_.tone(hz); }
  void silence() override { sound_.silence(); }
  void beep() override { sound_.beep(); }

  void present() {
    const int64_t now = now_ns();
    const blink_phase phase = blink_at(now - start_);
    if (screen_.show(console, phase) && probe)
      probe->frame_sent(screen_, phase);
    last_frame_ = now;
  }

 private:
  // When the next change of the blink is due (-1: nothing blinks).
  int64_t next_blink(int64_t now) const {
    const int64_t period = screen_.picture().blink_period();
    if (period == 0) return -1;
    return start_ + next_blink_edge(now - start_, period);
  }

  // Waits for events until the moment until (-1: for ever) and handles
  // what came.
  void wait_events(int64_t until) {
    int timeout = -1;
    if (until >= 0) {
      const int64_t left = until - now_ns();
      timeout = left > 0 ? static_cast<int>((left + ms_ns - 1) / ms_ns) : 0;
    }
    SDL_Event e;
    if (sdl.WaitEventTimeout(&e, timeout)) {
      handle(e);
      handle_events();
    }
  }

  // Whether there was any.
  bool handle_events() {
    SDL_Event e;
    bool any = false;
    while (sdl.PollEvent(&e)) {
      handle(e);
      any = true;
    }
    return any;
  }

  void handle(const SDL_Event& e) {
    switch (e.type) {
      case SDL_QUIT:
        hang_up();
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) hang_up();
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) screen_.resized();
        if (e.window.event == SDL_WINDOWEVENT_EXPOSED) screen_.exposed();
        return;
      case SDL_KEYDOWN:
        // Alt+Enter held down switches once.
        if (keys_.key_down(e.key.keysym) && !e.key.repeat)
          screen_.toggle_full_screen();
        return;
      case SDL_TEXTINPUT:
        keys_.text(e.text.text);
        return;
      default:
        if (e.type == signal_event && ending_signal != 0) {
          close();
          die_of(ending_signal);
        }
        return;
    }
  }

  // The window closed: the end a hang-up brings on a terminal, at once.
  // Files keep what was written; nothing is buffered on the way.
  [[noreturn]] void hang_up() {
    close();
    die_of(SIGHUP);
  }

  window_screen screen_;
  window_sound sound_;
  window_keyboard keys_;
  int64_t start_ = 0;
  unsigned calls_ = 0;
  int64_t last_poll_ = 0;
  int64_t last_frame_ = 0;
  int64_t last_deadline_ = 0;
};

}  // namespace

void set_window_probe(window_probe* p) { probe = p; }

const char* window_error() { return error_text; }

int run_in_window(void (*entry)(), const window_options& options) {
  if (!load_sdl()) {
    std::snprintf(error_text, sizeof error_text, "%s", sdl_load_error());
    return no_window;
  }
  // Our own signal handling (below), not SDL's.
  sdl.SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // Blocked before SDL starts threads of its own, so they inherit it.
  const sigset_t set = ending_set();
  sigset_t before;
  pthread_sigmask(SIG_BLOCK, &set, &before);
  if (signal_event == 0) signal_event = sdl.RegisterEvents(1);

  static window_host window;
  if (!window.open(options)) {
    std::snprintf(error_text, sizeof error_text, "%s", sdl.GetError());
    window.close();
    sdl.Quit();
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    return no_window;
  }
  // One watcher a process (a child forked after a run needs its own).
  static pid_t watching = 0;
  if (watching != getpid()) {
    watching = getpid();
    std::thread(watch_signals).detach();
  }
  // The display the program finds: 25 rows in the standard colours.
  reset_console();
  const int status = run_program(window, entry);
  window.close();
  sdl.Quit();
  char message[exit_message_utf8_size];
  const std::size_t n = exit_message_utf8(message, sizeof message);
  if (n > 0) (void)!write(STDOUT_FILENO, message, n);
  return status;
}
