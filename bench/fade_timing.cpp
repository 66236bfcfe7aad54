// How long a 30 ms fade takes on a real terminal: a full screen of coloured
// blocks faded in and out through the terminal host, each fade timed with
// the monotonic clock. 64 steps of 30 ms make 1.92 s.
//
// Usage (inside a terminal): fade_timing RESULT_FILE [REPEATS]
// Writes one line per fade to RESULT_FILE: "in SECONDS" or "out SECONDS".
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "console/host.h"
#include "console/screen.h"
#include "console/screen_helpers.h"
#include "console/terminal/terminal_host.h"

namespace {

const char* result_path = nullptr;
int repeats = 3;

double now_s() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

void fade_run() {
  set_text_mode(25);
  set_cursor_shape(0x70);
  // Every cell in use, colours changing often: each step redraws it all.
  for (int i = 0; i < screen_columns * 25; ++i) {
    cell_buffer[2 * i] = static_cast<uint8_t>(0xB0 + i % 4);
    cell_buffer[2 * i + 1] = static_cast<uint8_t>(1 + i % 7 + 16 * (i / 7 % 8));
  }
  save_palette();
  FILE* out = std::fopen(result_path, "w");
  if (!out) end_program(2);
  for (int k = 0; k < repeats; ++k) {
    fade_out(0);
    delay_millis(100);  // apart from the last fade's deadlines
    double t = now_s();
    fade_in(30);
    std::fprintf(out, "in %.6f\n", now_s() - t);
    t = now_s();
    fade_out(30);
    std::fprintf(out, "out %.6f\n", now_s() - t);
    std::fflush(out);
  }
  std::fclose(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: fade_timing RESULT_FILE [REPEATS]\n");
    return 2;
  }
  result_path = argv[1];
  if (argc > 2) repeats = std::atoi(argv[2]);
  return run_in_terminal(fade_run);
}
