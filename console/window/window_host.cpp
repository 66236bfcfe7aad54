#include "console/window/window_host.h"

#include <pthread.h>
#include <signal.h>
#include <strings.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <thread>

#include "console/host.h"
#include "console/keys.h"
#include "console/live_host.h"
#include "console/screen.h"
#include "console/screen_events.h"
#include "console/temporary_file.h"
#include "console/window/private/sdl_library.h"
#include "console/window/private/window_keys.h"
#include "console/window/private/window_probe.h"
#include "console/window/private/window_screen.h"
#include "console/window/private/window_sound.h"
#include "console/window/private/x11_watch.h"

namespace {

window_probe* probe = nullptr;
char error_text[256];
window_refusal refusal = window_refusal::failed;

// SDL's drivers that show nothing: SDL falls back to its offscreen one
// when no display answers, and a program would run unseen for ever. They
// are taken only when SDL_VIDEODRIVER names them (as the tests do).
bool shows_nothing(const char* driver) {
  for (const char* none : {"offscreen", "dummy", "evdev"})
    if (strcasecmp(driver, none) == 0) return true;
  return false;
}

bool asked_for(const char* driver) {
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  if (!asked) return false;
  const std::size_t n = std::strlen(driver);
  for (const char* p = asked;; ++p) {
    const char* end = std::strchr(p, ',');
    if (!end) end = p + std::strlen(p);
    if (static_cast<std::size_t>(end - p) == n &&
        strncasecmp(p, driver, n) == 0)
      return true;
    if (!*end) return false;
    p = end;
  }
}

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

// Dies of sig as it would have without us, leaving no temporary file.
[[noreturn]] void die_of(int sig) {
  remove_temporary_file();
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

class window_host final : public live_host {
 public:
  window_host() { take_keys_from(keys_.queue()); }

  bool open(const window_options& options) {
    refusal = window_refusal::failed;
    if (!sdl.WasInit(SDL_INIT_VIDEO) && sdl.InitSubSystem(SDL_INIT_VIDEO) != 0)
      return false;
    const char* driver = sdl.GetCurrentVideoDriver();
    if (shows_nothing(driver) && !asked_for(driver)) {
      refusal = window_refusal::no_display;
      std::snprintf(error_text, sizeof error_text, "no display");
      return false;
    }
    // On X11 a surface of shared memory, not a texture through OpenGL: it
    // is up in a few milliseconds and sends only the rows that changed.
    if (std::strcmp(driver, "x11") == 0)
      sdl.SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (!screen_.open(
            options.title ? options.title : program_invocation_short_name,
            options.scale))
      return false;
    watch_x11_window(screen_.window(), window_gone);
    sdl.StartTextInput();
    // Nothing carried over from an earlier run in the same process.
    keys_ = window_keyboard();
    start_ = clock_ns();
    return true;
  }

  void close() {
    sound_.close();
    screen_.close();
  }

  void tone(unsigned hz) override { sound_.tone(hz); }
  void silence() override { sound_.silence(); }
  void beep() override { sound_.beep(); }
  void ask_events(unsigned events) override { wheel_ = events & event_wheel; }

 private:
  void show_frame() override {
    const blink_phase phase = blink_at(clock_ns() - start_);
    if (screen_.show(console, phase) && probe)
      probe->frame_sent(screen_, phase);
  }

  // Waits for events until the moment until (-1: for ever) and handles
  // what came.
  void wait_input(int64_t until) override {
    int timeout = -1;
    if (until >= 0) {
      const int64_t left = until - clock_ns();
      timeout = left > 0 ? static_cast<int>((left + ms_ns - 1) / ms_ns) : 0;
    }
    SDL_Event e;
    if (sdl.WaitEventTimeout(&e, timeout)) {
      handle(e);
      handle_events();
    }
  }
  // SDL waits in whole milliseconds, rounded up.
  int64_t wait_slack_ns() const override { return ms_ns; }

  int64_t key_wait_until() override {
    if (probe) {
      // What the probe pushed is a wake-up of its own: handled, the loop
      // comes round to the probe again rather than sleeping.
      probe->waiting_for_key(screen_);
      if (handle_events() || keys_.queue().has_key() || break_requested())
        return clock_ns();
    }
    // Asleep until an event comes, or the blink's next change, or the
    // moment the audio device can close.
    const int64_t now = clock_ns();
    int64_t wake = picture_changes_at(now);
    const int sound_ms = sound_.close_when_quiet();
    if (sound_ms > 0 && (wake < 0 || now + sound_ms * ms_ns < wake))
      wake = now + sound_ms * ms_ns;
    return wake;
  }

  // The blink's next change.
  int64_t picture_changes_at(int64_t now) const override {
    const int64_t period = screen_.picture().blink_period();
    if (period == 0) return -1;
    return start_ + next_blink_edge(now - start_, period);
  }

  void end() override {
    close();
    sdl.Quit();
    wheel_ = false;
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
      case SDL_MOUSEWHEEL:
        if (wheel_) wheel_turned(e.wheel);
        return;
      default:
        if (e.type == signal_event && ending_signal != 0) {
          close();
          die_of(ending_signal);
        }
        return;
    }
  }

  // A key for each notch, as the terminal gives them.
  void wheel_turned(const SDL_MouseWheelEvent& wheel) {
    int notches = wheel.y;
    if (wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
    const pc_press up = {{0, scan_wheel_up}, 2, false};
    const pc_press down = {{0, scan_wheel_down}, 2, false};
    for (; notches > 0; --notches) keys_.queue().take(up);
    for (; notches < 0; ++notches) keys_.queue().take(down);
  }

  // The window closed: the end a hang-up brings on a terminal, at once.
  // Files keep what was written; nothing is buffered on the way.
  [[noreturn]] void hang_up() {
    close();
    die_of(SIGHUP);
  }

  // The window went away under the program: the same end, without a word
  // to the X server, which may be gone.
  [[noreturn]] static void window_gone() { die_of(SIGHUP); }

  window_screen screen_;
  window_sound sound_;
  window_keyboard keys_;
  int64_t start_ = 0;
  bool wheel_ = false;
};

}  // namespace

void set_window_probe(window_probe* p) { probe = p; }

const char* window_error() { return error_text; }

window_refusal why_no_window() { return refusal; }

int run_in_window(void (*entry)(), const window_options& options) {
  if (!load_sdl()) {
    std::snprintf(error_text, sizeof error_text, "%s", sdl_load_error());
    refusal = sdl_missing() ? window_refusal::no_sdl : window_refusal::failed;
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
    if (refusal == window_refusal::failed)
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
  return window.run(entry);
}
