#include "console/terminal/private/colour_query.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "console/screen.h"

namespace {

// Fields split at ';' and ':' alike, empty ones kept: SGR parameters
// ("48:2::1:2:3" names no colour space) and XTGETTCAP's capabilities.
std::vector<std::string_view> split_fields(std::string_view s) {
  std::vector<std::string_view> fields;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= s.size(); ++i)
    if (i == s.size() || s[i] == ';' || s[i] == ':') {
      fields.push_back(s.substr(start, i - start));
      start = i + 1;
    }
  return fields;
}

// DECRQSS's answer for SGR: whether it names the 24-bit background set,
// in either the semicolon or the colon form, with or without a colour
// space. A terminal of fewer colours answers with what it made of it.
bool names_the_colour_set(std::string_view sgr) {
  const std::vector<std::string_view> f = split_fields(sgr);
  for (std::size_t i = 0; i + 4 < f.size(); ++i) {
    if (f[i] != "48" || f[i + 1] != "2") continue;
    for (std::size_t at : {i + 2, i + 3})
      if (at + 2 < f.size() && f[at] == "1" && f[at + 1] == "2" &&
          f[at + 2] == "3")
        return true;
  }
  return false;
}

bool same_hex(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if ((a[i] | 0x20) != (b[i] | 0x20)) return false;
  return true;
}

// XTGETTCAP's answer for capabilities it has: "NAME[=VALUE];..." in hex.
bool has_rgb_capability(std::string_view caps) {
  for (std::string_view cap : split_fields(caps)) {
    const std::string_view name = cap.substr(0, cap.find('='));
    if (same_hex(name, "524742") || same_hex(name, "5463")) return true;
  }
  return false;
}

void read_string(std::string_view body, bool osc, colour_answers& a) {
  if (osc) {
    if (body.substr(0, 4) == "4;1;") a.palette = true;
  } else if (body.substr(0, 3) == "1$r") {
    const std::string_view sgr = body.substr(3);
    if (!sgr.empty() && sgr.back() == 'm' &&
        names_the_colour_set(sgr.substr(0, sgr.size() - 1)))
      a.direct_colour = true;
  } else if (body.substr(0, 3) == "1+r" && has_rgb_capability(body.substr(3))) {
    a.direct_colour = true;
  }
}

}  // namespace

colour_answers read_colour_answers(std::string_view in) {
  colour_answers a;
  for (std::size_t i = 0; i + 1 < in.size(); ++i) {
    if (in[i] != '\x1b') continue;
    const char kind = in[i + 1];
    if (kind == 'P' || kind == ']') {
      // A string up to ST (ESC \), or BEL after OSC.
      std::size_t end = i + 2;
      std::size_t length = 0;
      for (; end < in.size(); ++end) {
        if (in[end] == '\x1b' && end + 1 < in.size() && in[end + 1] == '\\') {
          length = 2;
          break;
        }
        if (kind == ']' && in[end] == '\a') {
          length = 1;
          break;
        }
      }
      if (length == 0) break;  // cut short: nothing more to read
      read_string(in.substr(i + 2, end - i - 2), kind == ']', a);
      i = end + length - 1;
    } else if (kind == '[' && i + 2 < in.size() && in[i + 2] == '?') {
      std::size_t end = i + 3;
      while (end < in.size() && (in[end] < 0x40 || in[end] > 0x7E)) ++end;
      if (end < in.size() && in[end] == 'c') a.complete = true;
      i = end;
    }
  }
  return a;
}

colour_choice choose_colours(colour_depth from_environment,
                             const colour_answers& answers,
                             int terminfo_colours) {
  if (from_environment == colour_depth::truecolor || answers.direct_colour)
    return {colour_depth::truecolor, false};
  if (from_environment == colour_depth::indexed256 || terminfo_colours >= 256)
    return {colour_depth::indexed256, false};
  return {colour_depth::basic16, answers.palette};
}

std::size_t put_vga_palette(char* out) {
  uint8_t standard[256][3];
  load_standard_palette(standard);
  std::size_t n = 0;
  out[n++] = '\x1b';
  out[n++] = ']';
  out[n++] = '4';
  for (int ansi = 0; ansi < 16; ++ansi) {
    // ANSI colour n shows the PC's colour ansi_colour_number[n] (the table
    // maps both ways).
    const rgb8 c = text_colour_rgb8(standard, ansi_colour_number[ansi]);
    n += static_cast<std::size_t>(std::snprintf(
        out + n, 24, ";%d;rgb:%02x/%02x/%02x", ansi, c.red, c.green, c.blue));
  }
  out[n++] = '\x1b';
  out[n++] = '\\';
  return n;
}
