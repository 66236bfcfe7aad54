// Helpers shared by the interpreter and pager tests: running code on a
// scripted host and reading the screen back.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "console/host.h"
#include "console/screen.h"
#include "console/test_host/test_host.h"

namespace ansi_support {

inline std::function<void()>& pending_body() {
  static std::function<void()> body;
  return body;
}

// Runs body as a whole program on h; returns its exit status.
inline int run_on(console_host& h, std::function<void()> body) {
  pending_body() = std::move(body);
  return run_program(h, [] { pending_body()(); });
}

// Screen coordinates, 1-based.
inline uint8_t char_at(int column, int row) {
  return cell_buffer[((row - 1) * screen_columns + column - 1) * 2];
}
inline uint8_t attr_at(int column, int row) {
  return cell_buffer[((row - 1) * screen_columns + column - 1) * 2 + 1];
}
inline std::string text_at(int column, int row, int length) {
  std::string s;
  for (int i = 0; i < length; ++i)
    s.push_back(static_cast<char>(char_at(column + i, row)));
  return s;
}
// Every cell of the 50-row buffer set to ch in attr.
inline void fill_cells(uint8_t ch, uint8_t attr) {
  for (int i = 0; i < cell_buffer_size; i += 2) {
    cell_buffer[i] = ch;
    cell_buffer[i + 1] = attr;
  }
}

}  // namespace ansi_support
