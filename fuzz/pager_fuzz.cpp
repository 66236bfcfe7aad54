// A file through the pager with keys typed while it streams. Input: stop
// row, screen and window byte, key count n, n pairs (bytes shown before the
// key is typed, key), then the file.
#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "ansi/ansi.h"
#include "ansi/ansi_state.h"
#include "ansi/pager.h"
#include "console/host.h"
#include "console/screen.h"
#include "console/test_host/test_host.h"
#include "fuzz_support.h"

namespace {

using fuzz_support::check;

// Keys become visible to key_waiting only once enough bytes were shown; a
// blocking read takes the next key at once.
class typing_host : public test_host {
 public:
  void type_after(long polls, uint8_t key) {
    visible_at_.push_back(polls);
    push_keys(std::string_view(reinterpret_cast<const char*>(&key), 1));
  }
  bool key_waiting() override {
    ++polls_;
    return test_host::key_waiting() &&
           visible_at_[visible_at_.size() - keys_left()] <= polls_;
  }

 private:
  long polls_ = 0;
  std::vector<long> visible_at_;
};

uint8_t stop_row;
uint8_t layout;

void run() {
  const int rows = (layout & 1) ? 50 : 25;
  set_text_mode(rows);
  // Full screen, or a framed window as the documents use.
  if (layout & 2) set_window(1, 5, 80, rows - 3);
  page_file("FUZZ.ANS", stop_row);
  check(ansi_state.pending_seq.size() <= 50);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The file goes into a private directory of its own.
  fuzz_support::enter_work_dir("qor_pager_fuzz");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  stop_row = data[0];
  layout = data[1];
  std::size_t n = data[2] % 16;
  std::size_t at = 3;
  typing_host h;
  long polls = 0;
  for (; n > 0 && at + 1 < size; --n, at += 2) {
    polls += data[at];
    h.type_after(polls, data[at + 1]);
  }
  const int fd = open("FUZZ.ANS", O_WRONLY | O_CREAT | O_TRUNC, 0600);
  check(fd >= 0);
  if (at < size)
    check(write(fd, data + at, size - at) == static_cast<ssize_t>(size - at));
  close(fd);
  reset_console();
  ansi_init();
  const int status = run_program(h, run);
  // The display ends normally or waits for a key the script does not have.
  check(status == 0 || status == test_host::keys_exhausted_status);
  return 0;
}
