#include "console/launch/host_options.h"

#include <cerrno>
#include <cstdlib>

#include "console/window/window_host.h"

namespace {

using where = host_choice::where;

// A whole number from 1 to largest_scale.
bool take_scale(host_choice& choice, const char* text) {
  char* end = nullptr;
  errno = 0;
  const long n = std::strtol(text, &end, 10);
  if (errno != 0 || end == text || *end != '\0' || n < 1 || n > largest_scale)
    return false;
  choice.scale = static_cast<int>(n);
  return true;
}

constexpr command_option<host_choice> table[] = {
    {"window", 0, nullptr,
     [](host_choice& c, const char*) {
       c.host = where::window;
       return true;
     }},
    {"terminal", 0, nullptr,
     [](host_choice& c, const char*) {
       c.host = where::terminal;
       return true;
     }},
    {"scale", 0, "N", take_scale},
};

}  // namespace

const std::span<const command_option<host_choice>> host_options = table;
