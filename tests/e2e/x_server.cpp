#include "x_server.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

extern char** environ;

pid_t spawn(const std::vector<std::string>& argv,
            const std::vector<std::string>& extra_env) {
  std::vector<char*> args, env;
  for (const std::string& a : argv)
    args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  for (char** e = environ; *e; ++e) env.push_back(*e);
  for (const std::string& e : extra_env)
    env.push_back(const_cast<char*>(e.c_str()));
  env.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), env.data()) !=
      0)
    return -1;
  return pid;
}

void end_process(pid_t& pid) {
  if (pid <= 0) return;
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  pid = -1;
}

bool wait_for(const std::function<bool()>& check,
              std::chrono::milliseconds timeout) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  while (!check()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

namespace {

uint32_t card32(const std::string& d, std::size_t at) {
  return uint32_t(uint8_t(d[at])) << 24 | uint32_t(uint8_t(d[at + 1])) << 16 |
         uint32_t(uint8_t(d[at + 2])) << 8 | uint32_t(uint8_t(d[at + 3]));
}

}  // namespace

bool parse_xwd(const std::string& d, window_dump& out) {
  if (d.size() < 100) return false;
  const uint32_t header = card32(d, 0);
  const uint32_t format = card32(d, 8), width = card32(d, 16),
                 height = card32(d, 20), byte_order = card32(d, 28),
                 bits_per_pixel = card32(d, 44), bytes_per_line = card32(d, 48),
                 red_mask = card32(d, 56), green_mask = card32(d, 60),
                 blue_mask = card32(d, 64), colours = card32(d, 76);
  if (format != 2 || bits_per_pixel != 32 || red_mask != 0xFF0000 ||
      green_mask != 0xFF00 || blue_mask != 0xFF)
    return false;
  const std::size_t start = header + std::size_t{colours} * 12;
  if (d.size() < start + std::size_t{bytes_per_line} * height) return false;
  out.width = static_cast<int>(width);
  out.height = static_cast<int>(height);
  out.pixels.resize(std::size_t{width} * height);
  for (uint32_t y = 0; y < height; ++y) {
    for (uint32_t x = 0; x < width; ++x) {
      const std::size_t at = start + y * bytes_per_line + x * 4;
      uint32_t v;
      if (byte_order == 0)  // least significant byte first
        v = uint32_t(uint8_t(d[at])) | uint32_t(uint8_t(d[at + 1])) << 8 |
            uint32_t(uint8_t(d[at + 2])) << 16;
      else
        v = card32(d, at) & 0xFFFFFF;
      out.pixels[y * width + x] = v;
    }
  }
  return true;
}

x_server::x_server(const std::string& screen) {
  // Xvfb writes the display number it found free to display_pipe.
  int display_pipe[2];
  if (pipe(display_pipe) != 0) return;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addclose(&actions, display_pipe[0]);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  const std::string fd = std::to_string(display_pipe[1]);
  std::vector<std::string> argv = {"Xvfb", "-displayfd", fd,    "-screen", "0",
                                   screen, "-nolisten",  "tcp", "-noreset"};
  std::vector<char*> args;
  for (std::string& a : argv) args.push_back(a.data());
  args.push_back(nullptr);
  const int spawned =
      posix_spawnp(&pid_, "Xvfb", &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(display_pipe[1]);
  std::string number;
  if (spawned == 0) {
    pollfd p = {display_pipe[0], POLLIN, 0};
    char buf[16];
    while (number.find('\n') == std::string::npos && poll(&p, 1, 10000) > 0) {
      const ssize_t n = read(display_pipe[0], buf, sizeof buf);
      if (n <= 0) break;
      number.append(buf, static_cast<std::size_t>(n));
    }
  } else {
    pid_ = -1;
  }
  close(display_pipe[0]);
  if (number.find('\n') != std::string::npos)
    display_ = ":" + number.substr(0, number.find('\n'));
}

x_server::~x_server() { end_process(pid_); }
