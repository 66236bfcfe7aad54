// The PC keyboard as read_key yields it: the bytes a key gives with Shift,
// Ctrl or Alt held. The terminal's key decoder and the window's key table
// both end here, so a key gives the same bytes on either host.
#pragma once

#include <cstddef>
#include <cstdint>

// The keys without a character of their own (and the few with one that a
// host names rather than types: Enter, Esc, Backspace, Tab, Space).
enum class pc_key : uint8_t {
  up,
  down,
  left,
  right,
  home,
  end,
  page_up,
  page_down,
  insert,
  del,
  centre,  // keypad 5 without Num Lock
  enter,
  escape,
  backspace,
  tab,
  space,
  f1,  // f1 + n - 1 is Fn, up to F12
  f12 = f1 + 11,
};

constexpr pc_key function_key(int n) {
  return static_cast<pc_key>(static_cast<int>(pc_key::f1) + n - 1);
}

// Modifier bits.
inline constexpr unsigned pc_shift = 1;
inline constexpr unsigned pc_ctrl = 2;
inline constexpr unsigned pc_alt = 4;

// What one key press gives: one or two bytes, none when a PC has no such
// press, or Ctrl-Break, which the host raises instead of queueing a key.
struct pc_press {
  uint8_t bytes[2];
  uint8_t count;
  bool ctrl_break;
};

pc_press press_key(pc_key key, unsigned mods);

// A character key: with Alt a letter or digit gives 0 and its scan code,
// with Ctrl a letter (or @ [ \ ] ^ _) its control byte and c Ctrl-Break;
// without either, typed text as its code page 437 byte (typed_cp437).
pc_press press_character(char32_t c, unsigned mods);

// Key bytes waiting to be read. Full, it drops new presses whole, as a PC's
// keyboard buffer does.
class pc_key_queue {
 public:
  // Queues the press's bytes, or raises Ctrl-Break.
  void take(const pc_press& press);
  bool has_key() const { return count_ != 0; }
  uint8_t pop_key();
  std::size_t free_space() const { return size - count_; }
  static constexpr std::size_t size = 512;

 private:
  uint8_t bytes_[size];
  std::size_t head_ = 0;
  std::size_t count_ = 0;
};
