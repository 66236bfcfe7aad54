// The real programs' screens as art files, for the README's pictures: runs
// qorview or formgen on the test host with a script of keys, and when the
// script is used up (the program waits for the next key) writes the screen
// as ANSI that the interpreter draws back cell for cell. `qorart png` then
// makes the picture, so it is the screen exactly as the window shows it.
//
// Usage: screen_ansi qorview|formgen KEYS OUT.ANS
//   KEYS: the keys typed (see script_keys).
#include <cstdio>
#include <cstring>
#include <string>

#include "console/host.h"
#include "console/pictures/colours.h"
#include "console/screen.h"
#include "console/test_host/test_host.h"
#include "formgen/formgen.h"
#include "viewer/startup.h"

namespace {

// Key names in the script: ^ starts one (^E Enter, ^X Esc, ^U ^D ^L ^R the
// arrows); anything else is typed as it is.
std::string script_keys(const char* s) {
  std::string keys;
  for (; *s; ++s) {
    if (*s != '^' || !s[1]) {
      keys.push_back(*s);
      continue;
    }
    switch (*++s) {
      case 'E':
        keys.push_back('\r');
        break;
      case 'X':
        keys.push_back('\x1b');
        break;
      case 'U':
        keys.append("\0\x48", 2);
        break;
      case 'D':
        keys.append("\0\x50", 2);
        break;
      case 'L':
        keys.append("\0\x4B", 2);
        break;
      case 'R':
        keys.append("\0\x4D", 2);
        break;
      default:
        keys.push_back(*s);
    }
  }
  return keys;
}

// Every cell as a character in its colours. Bytes the interpreter acts on
// (7 to 13, ESC) cannot be drawn back: the tool refuses a screen with them.
bool write_screen(std::FILE* out) {
  int last_attr = -1;
  for (int row = 1; row <= console.rows; ++row)
    for (int column = 1; column <= screen_columns; ++column) {
      const uint8_t* cell = cell_at(column, row);
      const uint8_t ch = cell[0], attr = cell[1];
      if ((ch >= 7 && ch <= 13) || ch == 27) {
        std::fprintf(stderr, "screen_ansi: byte %d at %d,%d\n", ch, column,
                     row);
        return false;
      }
      if (attr != last_attr) {
        std::fprintf(out, "\x1b[0;%s%s3%d;4%dm", attr & 8 ? "1;" : "",
                     attr & 0x80 ? "5;" : "", ansi_colour_number[attr & 7],
                     ansi_colour_number[(attr >> 4) & 7]);
        last_attr = attr;
      }
      std::fputc(ch, out);
    }
  return true;
}

struct capture {
  test_host* host;
  const char* path;
  bool written = false;
  bool ok = false;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4 || (std::strcmp(argv[1], "qorview") != 0 &&
                    std::strcmp(argv[1], "formgen") != 0)) {
    std::fputs("usage: screen_ansi qorview|formgen KEYS OUT.ANS\n", stderr);
    return 2;
  }
  test_host host(script_keys(argv[2]));
  capture shot{&host, argv[3]};
  host.on_key_read(
      [](void* p) {
        auto* c = static_cast<capture*>(p);
        if (c->written || c->host->keys_left() != 0) return;
        c->written = true;
        if (std::FILE* out = std::fopen(c->path, "wb")) {
          c->ok = write_screen(out);
          c->ok = std::fclose(out) == 0 && c->ok;
        }
      },
      &shot);
  reset_console();
  if (std::strcmp(argv[1], "qorview") == 0)
    run_program(host, start_viewer);
  else
    run_program(host, formgen_entry);
  if (!shot.ok) std::fprintf(stderr, "screen_ansi: no screen written\n");
  return shot.ok ? 0 : 1;
}
