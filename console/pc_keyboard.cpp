#include "console/pc_keyboard.h"

#include "console/cp437.h"
#include "console/host.h"

namespace {

// PC scan codes of the letter keys, a to z.
constexpr uint8_t letter_scan[26] = {
    0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
    0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,
    0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C,
};

constexpr pc_press none = {{0, 0}, 0, false};

constexpr pc_press byte(int b) {
  return {{static_cast<uint8_t>(b), 0}, 1, false};
}

constexpr pc_press extended(int scan) {
  return {{0, static_cast<uint8_t>(scan)}, 2, false};
}

// Scan code a PC gives for function key n (1..12) with these modifiers.
int function_scan(int n, unsigned mods) {
  if (n <= 10) {
    const int base = mods & pc_alt     ? 0x68
                     : mods & pc_ctrl  ? 0x5E
                     : mods & pc_shift ? 0x54
                                       : 0x3B;
    return base + n - 1;
  }
  const int base = mods & pc_alt     ? 0x8B
                   : mods & pc_ctrl  ? 0x89
                   : mods & pc_shift ? 0x87
                                     : 0x85;
  return base + n - 11;
}

}  // namespace

pc_press press_key(pc_key key, unsigned mods) {
  const bool ctrl = mods & pc_ctrl;
  switch (key) {
    case pc_key::up:
      return extended(0x48);
    case pc_key::down:
      return extended(0x50);
    case pc_key::left:
      return extended(ctrl ? 0x73 : 0x4B);
    case pc_key::right:
      return extended(ctrl ? 0x74 : 0x4D);
    case pc_key::home:
      return extended(ctrl ? 0x77 : 0x47);
    case pc_key::end:
      return extended(ctrl ? 0x75 : 0x4F);
    case pc_key::page_up:
      return extended(ctrl ? 0x84 : 0x49);
    case pc_key::page_down:
      return extended(ctrl ? 0x76 : 0x51);
    case pc_key::insert:
      return extended(0x52);
    case pc_key::del:
      return extended(0x53);
    case pc_key::centre:
      return extended(0x4C);
    case pc_key::enter:
      return byte(13);
    case pc_key::escape:
      return byte(27);
    case pc_key::backspace:
      return byte(8);
    case pc_key::tab:
      return mods & pc_shift ? extended(0x0F) : byte(9);
    case pc_key::space:
      return byte(' ');
    default:
      break;
  }
  const int n = static_cast<int>(key) - static_cast<int>(pc_key::f1) + 1;
  if (n < 1 || n > 12) return none;
  return extended(function_scan(n, mods));
}

pc_press press_character(char32_t c, unsigned mods) {
  if (mods & pc_alt) {
    if (c >= 'a' && c <= 'z') return extended(letter_scan[c - 'a']);
    if (c >= 'A' && c <= 'Z') return extended(letter_scan[c - 'A']);
    if (c >= '1' && c <= '9') return extended(0x78 + static_cast<int>(c - '1'));
    if (c == '0') return extended(0x81);
    return none;
  }
  if (mods & pc_ctrl) {
    if (c == 'c' || c == 'C') return {{0, 0}, 0, true};
    if (c >= 'a' && c <= 'z') return byte(static_cast<int>(c - 'a') + 1);
    // Ctrl-@ (NUL) would read as the start of an extended key.
    if (c > '@' && c <= '_') return byte(static_cast<int>(c - '@'));
    return none;
  }
  const std::optional<uint8_t> b = typed_cp437(c);
  return b ? byte(*b) : none;
}

void pc_key_queue::take(const pc_press& press) {
  if (press.ctrl_break) request_break();
  if (press.count > free_space()) return;
  for (int i = 0; i < press.count; ++i)
    bytes_[(head_ + count_++) % size] = press.bytes[i];
}

uint8_t pc_key_queue::pop_key() {
  if (count_ == 0) return 0;
  const uint8_t b = bytes_[head_];
  head_ = (head_ + 1) % size;
  --count_;
  return b;
}
