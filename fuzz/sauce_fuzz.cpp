// SAUCE on any file end, and the plan qorart makes of what it finds: a
// record never takes more than the bytes there are, its comments are the
// lines the block holds, and the plan's width, face and ends stay in range.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "art/readings/reading_plan.h"
#include "art/readings/sauce.h"
#include "fuzz_support.h"

using fuzz_support::check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string_view end(reinterpret_cast<const char*>(data), size);
  const auto s = find_sauce(end);
  if (s) {
    check(s->size <= size);
    check(s->size == 128 || s->size == 128 + 5 + s->comments.size() * 64);
    check(static_cast<int>(s->comments.size()) == s->comment_lines);
    check(s->comment_lines <= s->comment_lines_asked);
    check(s->title.size() <= 35 && s->font.size() <= 22);
    check(!sauce_type_name(*s).empty());
  }
  const int before = s && size > s->size ? data[size - s->size - 1] : -1;
  for (const char* name : {"A.ANS", "A.BIN", "A.XB", "A.QOR", "NAME"}) {
    const reading_plan p = plan_reading(name, size, s, before, {});
    check(p.width >= 0 && p.width <= 4096);
    check(p.data_size <= size);
    check(p.text_size == UINT64_MAX || p.text_size <= p.data_size);
    check(p.reading == art_reading::scene || p.width == 80);
    if (p.format == art_format::ansi) check(p.width >= 1);
    check(size_of(p.face).height >= 8);
  }
  return 0;
}
