// qorart text on any file: the output is lines of 80 glyphs, colour
// changes and resets, and nothing else a terminal would act on.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "art/writers/text_writer.h"
#include "art_fuzz.h"

using namespace art_fuzz;

namespace {

// One line: SGR sequences of digits and ';', UTF-8 glyphs of no control
// character, 80 of them; a reset at the end when coloured.
void check_line(const char* p, const char* end, bool coloured) {
  int glyphs = 0;
  while (p < end) {
    const auto c = static_cast<unsigned char>(*p);
    if (c == 0x1b) {
      check(coloured && end - p > 2 && p[1] == '[');
      p += 2;
      while (p < end && (std::strchr("0123456789;", *p) && *p)) ++p;
      check(p < end && *p == 'm');
      ++p;
      continue;
    }
    const int n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : 0;
    check(n > 0 && end - p >= n);
    char32_t cp = n == 1 ? c : n == 2 ? (c & 0x1F) : (c & 0x0F);
    for (int k = 1; k < n; ++k) {
      check((static_cast<unsigned char>(p[k]) >> 6) == 2);
      cp = (cp << 6) | (static_cast<unsigned char>(p[k]) & 0x3F);
    }
    check(cp >= 0x20 && !(cp >= 0x7F && cp < 0xA0));
    p += n;
    ++glyphs;
  }
  check(glyphs == 80);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  enter_work_dir("qor_art_text_fuzz");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  constexpr std::optional<colour_depth> depths[4] = {
      colour_depth::truecolor, colour_depth::indexed256, colour_depth::basic16,
      std::nullopt};
  const std::optional<colour_depth> depth = depths[(data[0] >> 3) & 3];
  char* text = nullptr;
  std::size_t length = 0;
  std::FILE* out = open_memstream(&text, &length);
  text_writer writer(out, depth);
  draw(data, size, writer);
  std::fclose(out);
  int lines = 0;
  for (const char* p = text; p < text + length; ++lines) {
    const char* end = static_cast<const char*>(
        std::memchr(p, '\n', static_cast<std::size_t>(text + length - p)));
    check(end != nullptr);
    if (depth) {
      check(end - p >= 4 && std::memcmp(end - 4, "\x1b[0m", 4) == 0);
    }
    check_line(p, end, depth.has_value());
    p = end + 1;
  }
  check(lines >= 1);
  if (data[0] & 2) check(lines == ((data[0] & 1) ? 50 : 25));
  std::free(text);
  return 0;
}
