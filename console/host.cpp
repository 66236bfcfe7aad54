#include "console/host.h"

#include <csignal>
#include <cstdio>

#include "console/cp437.h"
#include "console/temporary_file.h"

namespace {

// Until run_program sets one: no keys, no time, no sound, so that a stray
// read ends the program instead of waiting for ever.
class no_host final : public console_host {
 public:
  uint8_t read_key() override { end_program(no_host_status); }
  bool key_waiting() override { return false; }
  void delay(unsigned) override {}
  void tone(unsigned) override {}
  void silence() override {}
  void beep() override {}
  static constexpr int no_host_status = 254;
};

no_host idle_host;
console_host* current = &idle_host;

volatile std::sig_atomic_t break_flag = 0;
char message[320];

}  // namespace

console_host& host() { return *current; }

void end_program(int status) { throw program_exit{status}; }

void fatal_io_stop(int error, std::string_view operation,
                   std::string_view file_name) {
  std::snprintf(message, sizeof message, "Runtime error %d at %.*s %.*s.",
                error, static_cast<int>(operation.size()), operation.data(),
                static_cast<int>(file_name.size()), file_name.data());
  end_program(error);
}

std::string_view exit_message() { return message; }

std::size_t exit_message_utf8(char* out, std::size_t size) {
  std::size_t n = 0;
  for (const char* c = message; *c && n + 4 <= size; ++c)
    n += cp437_utf8(static_cast<uint8_t>(*c), out + n);
  if (n > 0) out[n++] = '\n';
  return n;
}

void request_break() { break_flag = 1; }
bool break_requested() { return break_flag != 0; }

void honour_break() {
  break_flag = 0;
  std::snprintf(message, sizeof message, "^C");
  end_program(255);
}

int run_program_on(console_host& h, void (*call)(void*), void* entry) {
  console_host* before = current;
  current = &h;
  break_flag = 0;
  message[0] = '\0';
  int status = 0;
  try {
    call(entry);
  } catch (const program_exit& e) {
    status = e.status;
  }
  // A file the program did not get to put in place: not left half made.
  remove_temporary_file();
  current = before;
  return status;
}
