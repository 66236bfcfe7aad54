// Programs in windows for the end-to-end tests: an X server of their own
// (Xvfb on the first free display), processes started beside it, the
// tools that type into it, and windows' pixels read back.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Starts argv with extra variables on top of this environment; -1 when it
// cannot be started.
pid_t spawn(const std::vector<std::string>& argv,
            const std::vector<std::string>& extra_env = {});
// Kills and reaps pid (if it is one) and sets it to -1.
void end_process(pid_t& pid);
// Polls check until it holds (true) or timeout passes (false).
bool wait_for(const std::function<bool()>& check,
              std::chrono::milliseconds timeout = std::chrono::seconds(10));

// A window's pixels as xwd dumps them (X Window Dump, ZPixmap, 32 bits a
// pixel), as 0xRRGGBB.
struct window_dump {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;
};
// False when the bytes are no such dump.
bool parse_xwd(const std::string& d, window_dump& out);

class x_server {
 public:
  // screen as Xvfb takes it: WIDTHxHEIGHTxDEPTH.
  explicit x_server(const std::string& screen);
  ~x_server();
  x_server(const x_server&) = delete;
  x_server& operator=(const x_server&) = delete;

  // ":N", or "" when no X server could start here.
  const std::string& display() const { return display_; }
  // Ends the server at once, as a crash would, under its clients.
  void kill_now() { end_process(pid_); }

 private:
  pid_t pid_ = -1;
  std::string display_;
};
