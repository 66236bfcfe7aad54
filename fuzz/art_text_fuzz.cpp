// qorart text on any file: the output is lines of 80 glyphs, colour
// changes and resets, and nothing else a terminal would act on.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "art/writers/text_writer.h"
#include "art_fuzz.h"
#include "console/cp437.h"
#include "console/utf8.h"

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
    const utf8_char glyph = utf8_decode({p, static_cast<std::size_t>(end - p)});
    check(glyph.size > 0);
    check(glyph.code >= 0x20 && !(glyph.code >= 0x7F && glyph.code < 0xA0));
    check(unicode_to_cp437(glyph.code) >= 0);
    p += glyph.size;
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
