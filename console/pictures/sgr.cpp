#include "console/pictures/sgr.h"

namespace {

char* put(char* p, const char* s) {
  while (*s) *p++ = *s++;
  return p;
}

char* put_colour(char* p, colour_depth depth, bool background, uint32_t c) {
  switch (depth) {
    case colour_depth::truecolor:
      p = put(p, background ? "48;2;" : "38;2;");
      p = put_decimal(p, c >> 16);
      *p++ = ';';
      p = put_decimal(p, (c >> 8) & 0xFF);
      *p++ = ';';
      return put_decimal(p, c & 0xFF);
    case colour_depth::indexed256:
      p = put(p, background ? "48;5;" : "38;5;");
      return put_decimal(p, c);
    case colour_depth::basic16:
      break;
  }
  if (c < 8) {
    *p++ = background ? '4' : '3';
  } else {
    p = put(p, background ? "10" : "9");
    c -= 8;
  }
  *p++ = static_cast<char>('0' + c);
  return p;
}

}  // namespace

char* put_decimal(char* p, unsigned v) {
  char digits[10];
  int n = 0;
  do {
    digits[n++] = static_cast<char>('0' + v % 10);
    v /= 10;
  } while (v);
  while (n) *p++ = digits[--n];
  return p;
}

char* put_sgr(char* p, colour_depth depth, const cell_looks* from,
              const cell_looks& to) {
  if (from && *from == to) return p;
  p = put(p, "\x1b[");
  if (!from) p = put(p, "0;");
  bool first = true;
  auto separate = [&] {
    if (!first) *p++ = ';';
    first = false;
  };
  if (!from || to.fg != from->fg) {
    separate();
    p = put_colour(p, depth, false, to.fg);
  }
  if (!from || to.bg != from->bg) {
    separate();
    p = put_colour(p, depth, true, to.bg);
  }
  if (from ? to.blink != from->blink : to.blink) {
    separate();
    p = put(p, to.blink ? "5" : "25");
  }
  *p++ = 'm';
  return p;
}
