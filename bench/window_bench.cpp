// The window host's figures, on whatever display DISPLAY names (bench/
// window_check runs it under Xvfb):
//
//   window_bench frames   full redraws at scale 1 and 2: every cell
//                         repainted (a fade step), scaled and sent
//   window_bench fade     30 ms fades in the window, timed, and how many
//                         of their 64 steps were drawn
//   window_bench start N  N start-ups of qorview's code in a window: from
//                         the exec to the first frame that shows the
//                         intro's cells
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "console/host.h"
#include "console/screen.h"
#include "console/screen_helpers.h"
#include "console/window/private/window_probe.h"
#include "console/window/private/window_screen.h"
#include "console/window/window_host.h"
#include "viewer/startup.h"

namespace {

int64_t now_ns() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return int64_t{t.tv_sec} * 1000000000 + t.tv_nsec;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

// Every cell in use, colours changing often: a fade step repaints it all.
// The bright colours change at every one of the 64 levels.
void fill_blocks() {
  for (int i = 0; i < screen_columns * 25; ++i) {
    cell_buffer[2 * i] = static_cast<uint8_t>(0xB0 + i % 4);
    cell_buffer[2 * i + 1] = static_cast<uint8_t>(9 + i % 7 + 16 * (i / 7 % 8));
  }
}

// How many steps of a fade change a colour register (the others show
// nothing new): the fade run on the side, the palette put back.
int changing_steps(bool in) {
  uint8_t before[256][3];
  std::memcpy(before, console.palette, sizeof before);
  int changes = 0;
  for (int k = 0; k <= 63; ++k) {
    uint8_t last[64][3];
    std::memcpy(last, console.palette, sizeof last);
    set_brightness(static_cast<uint8_t>(in ? k : 63 - k));
    if (std::memcmp(last, console.palette, sizeof last) != 0) ++changes;
  }
  std::memcpy(console.palette, before, sizeof before);
  return changes;
}

// Counts the frames sent.
struct frame_probe : window_probe {
  int frames = 0;
  void frame_sent(const window_screen&, blink_phase) override { ++frames; }
};

frame_probe probe;

// What a full redraw holds the program back: a change of every cell (the
// brightness, as a fade step changes it) and the delay that shows it.
int frame_scale = 1;
void redraw_run() {
  set_cursor_shape(cursor_hidden);
  fill_blocks();
  save_palette();
  delay_millis(0);
  std::vector<double> ms;
  const int before = probe.frames;
  for (int i = 0; i < 300; ++i) {
    set_brightness(static_cast<uint8_t>(i % 2 ? 63 : 32));
    const int64_t t = now_ns();
    delay_millis(0);
    ms.push_back(double(now_ns() - t) / 1e6);
  }
  std::printf(
      "full redraw at scale %d (%dx%d): median %.3f ms, worst %.3f ms, "
      "%d frames for 300 changes\n",
      frame_scale, 720 * frame_scale, 400 * frame_scale, median(ms),
      *std::max_element(ms.begin(), ms.end()), probe.frames - before);
}

int frames() {
  set_window_probe(&probe);
  for (int scale : {1, 2}) {
    frame_scale = scale;
    const int status = run_in_window(redraw_run, {scale});
    if (status != 0) {
      std::fprintf(stderr, "window_bench: %s\n", window_error());
      return 1;
    }
  }
  return 0;
}

void fade_run() {
  set_cursor_shape(cursor_hidden);
  fill_blocks();
  save_palette();
  for (int k = 0; k < 5; ++k) {
    fade_out(0);
    delay_millis(100);
    for (bool in : {true, false}) {
      const int changing = changing_steps(in);
      const int before = probe.frames;
      const int64_t t = now_ns();
      if (in)
        fade_in(30);
      else
        fade_out(30);
      const double s = double(now_ns() - t) / 1e9;
      std::printf("%s %.4f s (%+.2f %%), %d frames for %d changing steps\n",
                  in ? "fade_in(30) " : "fade_out(30)", s, (s / 1.92 - 1) * 100,
                  probe.frames - before, changing);
    }
  }
}

int fade() {
  set_window_probe(&probe);
  const int status = run_in_window(fade_run, {1});
  if (status == no_window)
    std::fprintf(stderr, "window_bench: %s\n", window_error());
  return status;
}

// The child: qorview's start, ended at the first frame with the intro on.
struct first_frame_probe : window_probe {
  int64_t started = 0;
  void frame_sent(const window_screen&, blink_phase) override {
    for (int i = 0; i < cell_buffer_size; i += 2) {
      if (cell_buffer[i] != ' ') {
        std::printf("%.3f\n", double(now_ns() - started) / 1e6);
        std::fflush(stdout);
        end_program(0);
      }
    }
  }
};

int start_child(const char* started) {
  static first_frame_probe first;
  first.started = std::strtoll(started, nullptr, 10);
  set_window_probe(&first);
  return run_in_window(start_viewer, {});
}

int start(const char* self, int runs) {
  std::vector<double> ms;
  for (int i = 0; i < runs; ++i) {
    int out[2];
    if (pipe(out) != 0) return 1;
    const std::string t = std::to_string(now_ns());
    const pid_t child = fork();
    if (child == 0) {
      dup2(out[1], STDOUT_FILENO);
      close(out[0]);
      execl(self, self, "start-child", t.c_str(), nullptr);
      _exit(127);
    }
    close(out[1]);
    char buf[64] = {};
    const ssize_t n = read(out[0], buf, sizeof buf - 1);
    close(out[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (n <= 0) {
      std::fprintf(stderr, "window_bench: no first frame\n");
      return 1;
    }
    ms.push_back(std::atof(buf));
  }
  std::sort(ms.begin(), ms.end());
  std::printf(
      "first frame of the intro in a window: median %.1f ms, best "
      "%.1f ms, worst %.1f ms, %d runs\n",
      median(ms), ms.front(), ms.back(), runs);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "frames") return frames();
  if (mode == "fade") return fade();
  if (mode == "start")
    return start(argv[0], argc > 2 ? std::atoi(argv[2]) : 10);
  if (mode == "start-child" && argc > 2) return start_child(argv[2]);
  std::fprintf(stderr, "usage: window_bench frames | fade | start [RUNS]\n");
  return 2;
}
