// UTF-8 as every part of the system reads and writes it: names on disk,
// terminal input and output, text pictures, the build's screen sources.
// Only the shortest form of each code point up to U+10FFFF is a character;
// surrogate halves are none.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

inline constexpr std::size_t utf8_max_bytes = 4;

struct utf8_char {
  char32_t code = 0;
  std::size_t size = 0;  // its bytes; 0 when s begins with no character
  bool cut = false;      // s ends part-way through what may be one
};

// The character s begins with.
utf8_char utf8_decode(std::string_view s);

// The bytes of code (at most utf8_max_bytes) into out; returns how many.
std::size_t utf8_encode(char32_t code, char* out);

// Every character of s, with U+FFFD for each byte that begins none.
std::u32string utf8_to_u32(std::string_view s);
