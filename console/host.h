// Where the console model is shown and where keys, delays and tones go.
// The terminal host is what users run; the test host scripts keys and keeps
// a virtual clock. Programs never see either: they call the console.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

class console_host {
 public:
  virtual ~console_host() = default;
  // Blocks until a key byte is there. A key without a character arrives as
  // two bytes, 0 and then its PC scan code.
  virtual uint8_t read_key() = 0;
  // Called after every byte a file streams: must cost next to nothing.
  virtual bool key_waiting() = 0;
  // How many of the next key_waiting calls, at most n, would surely say
  // no while nothing else is called on the host; and that many calls made
  // at once. A display streams that many bytes without asking.
  virtual std::size_t quiet_polls(std::size_t) const { return 0; }
  virtual void skip_polls(std::size_t) {}
  virtual void delay(unsigned ms) = 0;
  virtual void tone(unsigned hz) = 0;
  virtual void silence() = 0;
  // BEL written to the console.
  virtual void beep() = 0;
  // The host_event bits the program wants (screen_events.h); a host
  // without such events ignores them.
  virtual void ask_events(unsigned events);
  // The screen's rows the user sees (screen_events.h).
  virtual int rows_seen();
};

// The host the console talks to; set by run_program.
console_host& host();

// How a program ends: status and, for the fatal I/O stop and Ctrl-Break, the
// message the host prints once the terminal is restored. Thrown by
// end_program and caught only by run_program, so a test can run a whole
// program to its end.
struct program_exit {
  int status;
};

[[noreturn]] void end_program(int status);
// "Runtime error N at PLACE." with PLACE = operation and file name.
[[noreturn]] void fatal_io_stop(int error, std::string_view operation,
                                std::string_view file_name);
// Text left by the way the program ended ("" after a normal end).
std::string_view exit_message();
// The exit message as the user's screen shows it, code page 437 as UTF-8
// and a line end, into out; returns its length (0 when there is none).
std::size_t exit_message_utf8(char* out, std::size_t size);
inline constexpr std::size_t exit_message_utf8_size = 3 * 320 + 2;

// Ctrl-Break: the hosts raise it, the console honours it at the next key
// read or console write ("^C", status 255).
void request_break();
bool break_requested();
[[noreturn]] void honour_break();

// Runs entry (anything callable with no arguments) on host until it returns
// (status 0) or ends; returns the exit status. Clears any break request and
// exit message first.
int run_program_on(console_host& host, void (*call)(void*), void* entry);

template <typename F>
int run_program(console_host& host, F entry) {
  return run_program_on(
      host, [](void* p) { (*static_cast<F*>(p))(); }, &entry);
}
