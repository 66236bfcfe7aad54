#include "console/terminal/terminal_host.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "console/ending_signals.h"
#include "console/host.h"
#include "console/keys.h"
#include "console/live_host.h"
#include "console/printable.h"
#include "console/screen.h"
#include "console/screen_events.h"
#include "console/temporary_file.h"
#include "console/terminal/private/colour_query.h"
#include "console/terminal/private/key_decoder.h"
#include "console/terminal/private/terminal_frame.h"
#include "console/terminal/private/terminal_type.h"

namespace {

// Everything here is reached from signal handlers too: plain globals set up
// before the handlers go in.
struct termios user_termios;
volatile sig_atomic_t program_running = 0;  // wants its mode until it ends
volatile sig_atomic_t program_mode = 0;     // raw, alternate screen
volatile sig_atomic_t resized = 1;          // the next frame asks the size
volatile sig_atomic_t mouse_reports = 0;    // the program wants the wheel
int wake_read = -1, wake_write = -1;        // wakes a blocked key read
// Once the terminal was asked to grow: the request for the size it had at
// the start, sent on the way out.
char size_back[32];
volatile sig_atomic_t size_back_length = 0;
// Once the terminal's 16 colours were set to the VGA's: set again whenever
// the program's mode comes back, given back whenever it goes.
char vga_palette[vga_palette_max_bytes];
volatile sig_atomic_t vga_palette_length = 0;

// A string literal, without its NUL.
template <std::size_t n>
bool write_literal(const char (&s)[n]) {
  return write_stdout(s, n - 1);
}

// What the program's terminal looks like. leave_bytes undoes each line in
// the opposite order, and first resets what frames set.
constexpr char enter_bytes[] =
    "\x1b[?1049h"  // alternate screen, saving the user's cursor
    "\x1b[?7l"     // no autowrap: the last column never scrolls
    "\x1b[?25l";   // cursor hidden until a frame places it

// Mouse reports in the SGR form, on while a program wants the wheel.
constexpr char mouse_on_bytes[] = "\x1b[?1000h\x1b[?1006h";
constexpr char mouse_off_bytes[] = "\x1b[?1006l\x1b[?1000l";

constexpr char leave_bytes[] =
    "\x18"         // cancels a sequence a signal cut short
    "\x1b[?2026l"  // ends a synchronized update cut short
    "\x1b[?1006l"  // no mouse reports, whether a program
    "\x1b[?1000l"  // turned them on or not
    "\x1b[0m"      // default attributes
    "\x1b[H"       // home and
    "\x1b[2J"      // clear: a terminal resized meanwhile has nothing of
                   // ours to carry into the user's screen
    "\x1b[0 q"     // the user's cursor style
    "\x1b[?25h"    // cursor visible
    "\x1b[?7h"     // autowrap back
    "\x1b[?1049l"  // normal screen, the user's cursor where it was
    "\x1b[0m";     // and attributes reset there too

void enter_program_mode() {
  struct termios raw = user_termios;
  // Every key arrives as bytes at once: no echo, no line editing, no
  // signals from Ctrl-C or Ctrl-Z, no flow control, no output processing.
  raw.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP |
                                        INLCR | IGNCR | ICRNL | IXON);
  raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  raw.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
  raw.c_cflag |= CS8;
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  program_mode = 1;
  tcsetattr(STDIN_FILENO, TCSADRAIN, &raw);
  write_literal(enter_bytes);
  if (mouse_reports) write_literal(mouse_on_bytes);
  if (const sig_atomic_t n = vga_palette_length)
    write_stdout(vga_palette, static_cast<std::size_t>(n));
  resized = 1;  // redraw everything
}

// Async-signal-safe; does nothing when the terminal is the user's already.
void leave_program_mode() {
  if (!program_mode) return;
  program_mode = 0;
  if (vga_palette_length) write_literal(palette_reset_bytes);
  write_literal(leave_bytes);
  // Flush: keys typed ahead do not spill into the shell.
  tcsetattr(STDIN_FILENO, TCSAFLUSH, &user_termios);
}

// The way out, whichever it is: the user's terminal, at the size it had.
// Async-signal-safe.
void end_program_mode() {
  program_running = 0;
  leave_program_mode();
  const sig_atomic_t n = size_back_length;
  size_back_length = 0;
  if (n > 0) write_stdout(size_back, static_cast<std::size_t>(n));
}

// Signals whose default action ends the process: give the user's terminal
// back, then let the signal do what it would have done (SA_RESETHAND put
// the default back; the signal is blocked until the handler returns).
void on_ending_signal(int sig) {
  const int saved_errno = errno;
  remove_temporary_file();
  end_program_mode();
  raise(sig);
  errno = saved_errno;
}

// A stop from outside (Ctrl-Z arrives as a key): the user's terminal while
// stopped. Going on is on_continue's business.
void on_stop_signal(int) {
  const int saved_errno = errno;
  leave_program_mode();
  raise(SIGSTOP);
  errno = saved_errno;
}

// Going on after any stop, SIGSTOP too, which no handler sees: whatever the
// shell did to the terminal meanwhile, the program's mode again and the
// whole frame redrawn.
void on_continue(int) {
  const int saved_errno = errno;
  if (program_running) {
    if (program_mode) write_literal("\x18");  // a sequence the stop cut short
    enter_program_mode();
  }
  if (wake_write >= 0) (void)!write(wake_write, "c", 1);  // redraw now
  errno = saved_errno;
}

void on_resize(int) {
  const int saved_errno = errno;
  resized = 1;
  if (wake_write >= 0) (void)!write(wake_write, "w", 1);
  errno = saved_errno;
}

void install_handlers() {
  // A write that cannot be done (a pipe gone, a file-size limit) fails
  // instead, and the program stops with its message.
  signal(SIGPIPE, SIG_IGN);
  signal(SIGXFSZ, SIG_IGN);
  catch_ending_signals(on_ending_signal);
  struct sigaction sa = {};
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  sa.sa_handler = on_stop_signal;
  sigaction(SIGTSTP, &sa, nullptr);
  sa.sa_handler = on_continue;
  sigaction(SIGCONT, &sa, nullptr);
  sa.sa_handler = on_resize;
  sigaction(SIGWINCH, &sa, nullptr);
}

// The terminal's input gone (hang-up): end as the hang-up signal would.
[[noreturn]] void hang_up() {
  remove_temporary_file();
  end_program_mode();
  signal(SIGHUP, SIG_DFL);
  raise(SIGHUP);
  _exit(128 + SIGHUP);
}

// Output of one frame; sized for the largest frame there can be.
char frame_bytes[frame_renderer::max_frame_bytes];

class terminal_host final : public live_host {
 public:
  terminal_host(const char* term, const char* program)
      : keys_(term), frame_(colour_depth::basic16, program) {
    take_keys_from(keys_.queue());
  }

  // Before the program draws: the colours to draw in, from the
  // environment and, unless it settles it, from the terminal's answers.
  // Keys typed meanwhile are kept; the answers never reach the program.
  void choose_colours_for(const char* colorterm, const char* term) {
    const colour_depth from_environment = colour_depth_for(colorterm, term);
    colour_answers answers;
    // The Linux console answers none of it and shows the strings as text.
    const bool ask = from_environment != colour_depth::truecolor &&
                     !(term && std::strncmp(term, "linux", 5) == 0) &&
                     write_literal(colour_query_bytes);
    if (ask) {
      char input[1024];
      std::size_t n = 0;
      const int64_t until = clock_ns() + colour_query_wait_ms * ms_ns;
      while (!answers.complete && n < sizeof input) {
        const int64_t left = until - clock_ns();
        pollfd in = {STDIN_FILENO, POLLIN, 0};
        if (left <= 0 || poll(&in, 1, static_cast<int>(left / ms_ns) + 1) <= 0)
          break;
        const ssize_t got = read(STDIN_FILENO, input + n, sizeof input - n);
        if (got <= 0) break;
        n += static_cast<std::size_t>(got);
        answers = read_colour_answers({input, n});
      }
      take_input(input, n);
    }
    const colour_choice choice =
        choose_colours(from_environment, answers, terminfo_colours(term));
    frame_.set_depth(choice.depth);
    if (choice.set_palette) {
      vga_palette_length =
          static_cast<sig_atomic_t>(put_vga_palette(vga_palette));
      write_stdout(vga_palette, static_cast<std::size_t>(vga_palette_length));
    }
  }

  // A tone rings the bell once; another tone before silence is the same
  // sound going on.
  void tone(unsigned) override {
    if (sounding_) return;
    sounding_ = true;
    write_literal("\a");
  }
  void silence() override { sounding_ = false; }
  void beep() override { write_literal("\a"); }

  void ask_events(unsigned events) override {
    const bool wheel = events & event_wheel;
    if (wheel != (mouse_reports != 0)) {
      mouse_reports = wheel;
      if (program_mode) {
        if (wheel)
          write_literal(mouse_on_bytes);
        else
          write_literal(mouse_off_bytes);
      }
    }
    keys_.take_wheel(wheel);
    fewer_rows_ = events & event_rows_seen;
    frame_.take_fewer_rows(fewer_rows_);
    rows_told_ = 0;
  }

  int rows_seen() override {
    if (resized) take_size();
    rows_told_ = frame_.rows_shown(console.rows);
    return rows_told_;
  }

 private:
  // The terminal's size, after a resize; a change of the rows it shows is a
  // key for a program that asked.
  void take_size() {
    resized = 0;
    char drain[64];
    while (read(wake_read, drain, sizeof drain) > 0) {
    }
    winsize ws = {};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0) {
      columns_ = ws.ws_col;
      rows_ = ws.ws_row;
      frame_.resize(columns_, rows_);
    } else {
      columns_ = rows_ = 0;  // not known: taken to fit
      frame_.resize(screen_columns, console.rows);
    }
    if (start_columns_ == 0) {
      start_columns_ = columns_;
      start_rows_ = rows_;
    }
    if (fewer_rows_ && rows_told_ != 0 &&
        frame_.rows_shown(console.rows) != rows_told_) {
      keys_.queue().take({{0, scan_rows_seen}, 2, false});
      rows_told_ = 0;  // told once, until the program asks
    }
  }

  void show_frame() override {
    if (resized) take_size();
    // A program that takes fewer rows is only asked to grow to 80 columns.
    const int rows_needed = fewer_rows_                       ? 1
                            : console.rows == max_screen_rows ? max_screen_rows
                                                              : 25;
    if (rows_needed != rows_needed_) {
      rows_needed_ = rows_needed;
      if (columns_ > 0 && (columns_ < screen_columns || rows_ < rows_needed))
        ask_to_grow(rows_needed);
    }
    const std::size_t n = frame_.render(console, frame_bytes);
    if (n) write_stdout(frame_bytes, n);
  }

  void wait_input(int64_t until) override {
    read_input(until);
    if (resized && fewer_rows_) take_size();
    // Esc alone: once the decoder's wait is over, what it holds is keys.
    if (pending_ && clock_ns() >= pending_until()) {
      keys_.decode_pending();
      pending_ = false;
    }
  }

  // An Esc waits for the rest of its sequence; a key the frame brought (a
  // resize) is there at once.
  int64_t key_wait_until() override {
    if (keys_.has_key()) return clock_ns();
    return pending_ ? pending_until() : -1;
  }

  void end() override {
    end_program_mode();
    mouse_reports = 0;  // a later run starts without
  }

  // Once for each row count the terminal is too small for (at the start,
  // at a switch to 50 rows): asks it to grow to 80 columns by the rows
  // needed. Many terminals do; the others ignore it, and the frame says
  // what to do.
  void ask_to_grow(int rows_needed) {
    // The way back first: a signal may end the program at any moment.
    if (size_back_length == 0 && start_columns_ > 0)
      size_back_length =
          std::snprintf(size_back, sizeof size_back, "\x1b[8;%d;%dt",
                        start_rows_, start_columns_);
    char request[32];
    const int n = std::snprintf(request, sizeof request, "\x1b[8;%d;%dt",
                                std::max(rows_, rows_needed),
                                std::max(columns_, screen_columns));
    write_stdout(request, static_cast<std::size_t>(n));
  }

  // Waits until deadline (ns, -1: for ever) for input or a wake-up, then
  // decodes what came.
  void read_input(int64_t deadline) {
    pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {wake_read, POLLIN, 0}};
    // With the queue full, keys wait in the terminal.
    const std::size_t room = keys_.free_space() / 2;
    if (room == 0) fds[0].fd = -1;
    timespec timeout = {0, 0};
    if (deadline >= 0) {
      const int64_t left = std::max(deadline - clock_ns(), int64_t{0});
      timeout = {static_cast<time_t>(left / 1000000000),
                 static_cast<long>(left % 1000000000)};
    }
    if (ppoll(fds, 2, deadline >= 0 ? &timeout : nullptr, nullptr) <= 0) return;
    if (fds[1].revents) {
      char drain[64];
      while (read(wake_read, drain, sizeof drain) > 0) {
      }
    }
    if (fds[0].revents == 0) return;
    char buf[256];
    const ssize_t n =
        read(STDIN_FILENO, buf, room < sizeof buf ? room : sizeof buf);
    if (n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN)) hang_up();
    if (n < 0) return;
    take_input(buf, static_cast<std::size_t>(n));
  }

  // Decodes what the terminal sent into keys.
  void take_input(const char* bytes, std::size_t n) {
    std::size_t done = 0;
    while (done < n) {
      const std::size_t took = keys_.push(bytes + done, n - done);
      done += took;
      pending_ = keys_.decode();
      if (took == 0) {
        // A sequence longer than the decoder holds: take it as typed.
        keys_.decode_pending();
        pending_ = false;
      }
    }
    if (pending_) pending_since_ = clock_ns();
  }

  int64_t pending_until() const {
    return pending_since_ + keys_.wait_ms() * ms_ns;
  }

  key_decoder keys_;
  frame_renderer frame_;
  // The terminal's size now and the first known, 0 while not known.
  int columns_ = 0, rows_ = 0;
  int start_columns_ = 0, start_rows_ = 0;
  int rows_needed_ = 0;      // the row count last looked at for asking to grow
  bool fewer_rows_ = false;  // the program draws for the rows it sees
  int rows_told_ = 0;        // what rows_seen last said (0: nothing yet)
  int64_t pending_since_ = 0;
  bool pending_ = false;
  bool sounding_ = false;
};

}  // namespace

int run_in_terminal(void (*entry)()) {
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    std::fprintf(stderr, "%s: needs a terminal as input and output\n",
                 program_invocation_short_name);
    return 1;
  }
  const char* const term = std::getenv("TERM");
  if (!can_place_cursor(term)) {
    std::fprintf(stderr,
                 "%s: needs a terminal that can place the cursor (TERM=%s "
                 "cannot)\n",
                 program_invocation_short_name,
                 printable_name(term ? term : "").c_str());
    return 1;
  }
  if (tcgetattr(STDIN_FILENO, &user_termios) != 0) {
    std::fprintf(stderr, "%s: cannot read the terminal settings\n",
                 program_invocation_short_name);
    return 1;
  }
  int wake[2];
  if (pipe2(wake, O_NONBLOCK | O_CLOEXEC) == 0) {
    wake_read = wake[0];
    wake_write = wake[1];
  }

  static terminal_host terminal(term, program_invocation_short_name);
  install_handlers();
  program_running = 1;
  enter_program_mode();
  terminal.choose_colours_for(std::getenv("COLORTERM"), term);
  return terminal.run(entry);
}
