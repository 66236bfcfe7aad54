// Text of 0 to 255 bytes with its length beside it: the one string type the
// programs use, so that nothing is allocated while they run.
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

struct short_string {
  uint8_t len = 0;
  char data[255] = {};

  constexpr short_string() = default;
  constexpr short_string(std::string_view s) { assign(s); }
  constexpr short_string(const char* s) { assign(std::string_view(s)); }

  // Longer text is cut at 255 bytes, as a PC string assignment would.
  constexpr void assign(std::string_view s) {
    len = static_cast<uint8_t>(s.size() > 255 ? 255 : s.size());
    for (uint8_t i = 0; i < len; ++i) data[i] = s[i];
  }
  constexpr void append(std::string_view s) {
    for (char c : s) {
      if (len == 255) return;
      data[len++] = c;
    }
  }
  constexpr void push_back(char c) {
    if (len < 255) data[len++] = c;
  }
  constexpr void clear() { len = 0; }
  constexpr bool empty() const { return len == 0; }
  constexpr std::size_t size() const { return len; }
  constexpr std::string_view view() const { return {data, len}; }
  constexpr operator std::string_view() const { return view(); }
  constexpr uint8_t operator[](std::size_t i) const {
    return static_cast<uint8_t>(data[i]);
  }
  friend constexpr bool operator==(const short_string& a,
                                   const short_string& b) {
    return a.view() == b.view();
  }
  friend constexpr bool operator==(const short_string& a, std::string_view b) {
    return a.view() == b;
  }
  friend constexpr bool operator==(const short_string& a, const char* b) {
    return a.view() == std::string_view(b);
  }
};
