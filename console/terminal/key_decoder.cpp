#include "console/terminal/key_decoder.h"

#include <termkey.h>

#include <cstdlib>
#include <cstring>
#include <optional>

#include "console/cp437.h"
#include "console/host.h"

namespace {

// PC scan codes of the letter keys, a to z.
constexpr uint8_t letter_scan[26] = {
    0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
    0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,
    0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C,
};

// Scan code a PC gives for function key n (1..12) with these modifiers.
uint8_t function_scan(int n, int mods) {
  const bool alt = mods & TERMKEY_KEYMOD_ALT;
  const bool ctrl = mods & TERMKEY_KEYMOD_CTRL;
  const bool shift = mods & TERMKEY_KEYMOD_SHIFT;
  if (n <= 10) {
    const int base = alt ? 0x68 : ctrl ? 0x5E : shift ? 0x54 : 0x3B;
    return static_cast<uint8_t>(base + n - 1);
  }
  const int base = alt ? 0x8B : ctrl ? 0x89 : shift ? 0x87 : 0x85;
  return static_cast<uint8_t>(base + n - 11);
}

// Scan code of a named key without a character, 0 when a PC has none.
uint8_t keysym_scan(TermKeySym sym, int mods) {
  const bool ctrl = mods & TERMKEY_KEYMOD_CTRL;
  switch (sym) {
    case TERMKEY_SYM_UP:
      return 0x48;
    case TERMKEY_SYM_DOWN:
      return 0x50;
    case TERMKEY_SYM_LEFT:
      return ctrl ? 0x73 : 0x4B;
    case TERMKEY_SYM_RIGHT:
      return ctrl ? 0x74 : 0x4D;
    case TERMKEY_SYM_HOME:
    case TERMKEY_SYM_FIND:  // what some terminals call Home
      return ctrl ? 0x77 : 0x47;
    case TERMKEY_SYM_END:
    case TERMKEY_SYM_SELECT:  // and End
      return ctrl ? 0x75 : 0x4F;
    case TERMKEY_SYM_PAGEUP:
      return ctrl ? 0x84 : 0x49;
    case TERMKEY_SYM_PAGEDOWN:
      return ctrl ? 0x76 : 0x51;
    case TERMKEY_SYM_INSERT:
      return 0x52;
    case TERMKEY_SYM_DELETE:
      return 0x53;
    case TERMKEY_SYM_BEGIN:
      return 0x4C;
    default:
      return 0;
  }
}

// The PC bytes for one decoded key into out; returns how many (0: the key
// has no PC form and is dropped).
int pc_bytes(const TermKeyKey& key, uint8_t out[2]) {
  const int mods = key.modifiers;
  switch (key.type) {
    case TERMKEY_TYPE_UNICODE: {
      const long cp = key.code.codepoint;
      if (mods & TERMKEY_KEYMOD_ALT) {
        if (cp >= 'a' && cp <= 'z') {
          out[0] = 0;
          out[1] = letter_scan[cp - 'a'];
          return 2;
        }
        if (cp >= 'A' && cp <= 'Z') {
          out[0] = 0;
          out[1] = letter_scan[cp - 'A'];
          return 2;
        }
        if (cp >= '1' && cp <= '9') {
          out[0] = 0;
          out[1] = static_cast<uint8_t>(0x78 + cp - '1');
          return 2;
        }
        if (cp == '0') {
          out[0] = 0;
          out[1] = 0x81;
          return 2;
        }
        return 0;
      }
      if (mods & TERMKEY_KEYMOD_CTRL) {
        // Ctrl with a letter or one of @ [ \ ] ^ _ is a C0 byte.
        if (cp >= 'a' && cp <= 'z') {
          out[0] = static_cast<uint8_t>(cp - 'a' + 1);
          return 1;
        }
        if (cp >= '@' && cp <= '_') {
          out[0] = static_cast<uint8_t>(cp - '@');
          return out[0] != 0;  // Ctrl-@ (NUL) would read as an extended key
        }
        return 0;
      }
      if (cp < 0 || cp > 0x10FFFF) return 0;
      const std::optional<uint8_t> c = typed_cp437(static_cast<char32_t>(cp));
      if (!c) return 0;
      out[0] = *c;
      return 1;
    }
    case TERMKEY_TYPE_FUNCTION: {
      // Terminal descriptions name the modified F1-F12 F13-F63: in turn
      // with Shift, Ctrl, Ctrl-Shift, Alt and Alt-Shift.
      constexpr int group_mods[] = {
          0,
          TERMKEY_KEYMOD_SHIFT,
          TERMKEY_KEYMOD_CTRL,
          TERMKEY_KEYMOD_CTRL | TERMKEY_KEYMOD_SHIFT,
          TERMKEY_KEYMOD_ALT,
          TERMKEY_KEYMOD_ALT | TERMKEY_KEYMOD_SHIFT,
      };
      const int n = key.code.number;
      if (n < 1 || n > 63) return 0;
      out[0] = 0;
      out[1] = function_scan((n - 1) % 12 + 1, mods | group_mods[(n - 1) / 12]);
      return 2;
    }
    case TERMKEY_TYPE_KEYSYM:
      switch (key.code.sym) {
        case TERMKEY_SYM_BACKSPACE:
        case TERMKEY_SYM_DEL:  // the DEL byte most terminals send
          out[0] = 8;
          return 1;
        case TERMKEY_SYM_TAB:
          if (mods & TERMKEY_KEYMOD_SHIFT) {
            out[0] = 0;
            out[1] = 0x0F;
            return 2;
          }
          out[0] = 9;
          return 1;
        case TERMKEY_SYM_ENTER:
        case TERMKEY_SYM_KPENTER:
          out[0] = 13;
          return 1;
        case TERMKEY_SYM_ESCAPE:
          // Esc pressed twice in quick succession reads as Alt-Esc.
          out[0] = out[1] = 27;
          return mods & TERMKEY_KEYMOD_ALT ? 2 : 1;
        case TERMKEY_SYM_SPACE:
          out[0] = ' ';
          return 1;
        default:
          out[1] = keysym_scan(key.code.sym, mods);
          if (out[1] == 0) return 0;
          out[0] = 0;
          return 2;
      }
    default:  // mouse, position and mode reports, strings
      return 0;
  }
}

// libtermkey can hand back a key whose fields it never set (after
// "ESC [ ; u", for one): a key of a kind or name outside the known ones is
// dropped. The fields are read as plain integers, since such a value is no
// valid enumerator.
bool plausible(const TermKeyKey& key) {
  int type = 0;
  std::memcpy(&type, &key.type, sizeof type);
  if (type < TERMKEY_TYPE_UNKNOWN_CSI || type > TERMKEY_TYPE_OSC) return false;
  if (type != TERMKEY_TYPE_KEYSYM) return true;
  int sym = 0;
  std::memcpy(&sym, &key.code.sym, sizeof sym);
  return sym >= TERMKEY_SYM_UNKNOWN && sym < TERMKEY_N_SYMS;
}

bool is_ctrl_c(const TermKeyKey& key) {
  return key.type == TERMKEY_TYPE_UNICODE &&
         key.modifiers == TERMKEY_KEYMOD_CTRL &&
         (key.code.codepoint == 'c' || key.code.codepoint == 'C');
}

}  // namespace

key_decoder::key_decoder(const char* term) {
  // UTF-8 input: the host draws UTF-8 too. Keypad keys read as the keys they
  // stand for.
  const int flags = TERMKEY_FLAG_UTF8 | TERMKEY_FLAG_CONVERTKP |
                    TERMKEY_FLAG_NOTERMIOS | TERMKEY_FLAG_CTRLC;
  tk_ = termkey_new_abstract(term && *term ? term : "xterm", flags);
  if (!tk_) tk_ = termkey_new_abstract("xterm", flags);
  if (!tk_) std::abort();  // out of memory at start
}

key_decoder::~key_decoder() { termkey_destroy(tk_); }

std::size_t key_decoder::push(const char* bytes, std::size_t n) {
  std::size_t i = 0;
  while (i < n && screen_byte(static_cast<uint8_t>(bytes[i]))) ++i;
  return i;
}

bool key_decoder::pass(const uint8_t* bytes, std::size_t n) {
  if (termkey_get_buffer_remaining(tk_) < n) return false;
  termkey_push_bytes(tk_, reinterpret_cast<const char*>(bytes), n);
  return true;
}

bool key_decoder::flush_held() {
  if (!held_bad_ && !pass(held_, held_len_)) return false;
  held_len_ = 0;
  held_digits_ = 0;
  held_bad_ = false;
  return true;
}

// libtermkey (0.22) reads outside its tables on a CSI sequence that holds
// an intermediate byte (ESC [ ) A), and on a byte 0x9B it takes for the
// 8-bit CSI; a paste or a mistyped key can bring either. So a CSI sequence
// is held back until its final byte and handed on only when it holds
// nothing but plain parameters, and bytes from 0x80 up go on only as whole,
// well-formed UTF-8 characters; anything else is dropped. Returns false when
// the decoder has no room: the byte is not taken.
bool key_decoder::screen_byte(uint8_t b) {
  if (utf8_need_ > 0) {
    if (b >= 0x80 && b <= 0xBF) {
      utf8_[utf8_len_++] = b;
      if (utf8_len_ < utf8_need_) return true;
      if (!pass(utf8_, utf8_len_)) {
        --utf8_len_;
        return false;
      }
      utf8_need_ = utf8_len_ = 0;
      return true;
    }
    utf8_need_ = utf8_len_ = 0;  // cut short: dropped
  }
  if (held_len_ > 0) {
    if (held_len_ == 1) {
      // ESC so far: "[" makes it a CSI sequence worth holding, a printable
      // byte goes on with it (Alt and a key, or SS3). Before anything else
      // the ESC is taken as a key of its own at once, so that nothing after
      // a byte dropped here can join it into a sequence.
      if (b == '[') {
        held_[held_len_++] = b;
        return true;
      }
      if (b >= 0x20 && b <= 0x7E) {
        if (termkey_get_buffer_remaining(tk_) < 2) return false;
        held_[held_len_++] = b;
        return flush_held();
      }
      if (!flush_held()) return false;
      TermKeyKey key{};
      while (termkey_getkey_force(tk_, &key) == TERMKEY_RES_KEY) take(&key);
      return screen_byte(b);
    }
    // libtermkey takes everything up to a byte of 0x40-0x7F as part of
    // the sequence; only plain parameters before a final byte are safe.
    if (b >= 0x40 && b <= 0x7E && !held_bad_) {
      if (termkey_get_buffer_remaining(tk_) < held_len_ + 1) return false;
      held_[held_len_++] = b;
      return flush_held();
    }
    if (b >= 0x40 && b <= 0x7F) {
      held_bad_ = true;
      return flush_held();
    }
    // Digits, ";" and ":" only: after a private marker (< = > ?) libtermkey
    // hands back a key it never filled in. One place is kept for the final.
    // Numbers of more than seven digits (no key needs them) overflow it.
    held_digits_ = b <= '9' ? held_digits_ + 1 : 0;
    if (b < 0x30 || b > 0x3B || held_len_ + 1 >= sizeof held_ ||
        held_digits_ > 7)
      held_bad_ = true;
    if (!held_bad_) held_[held_len_++] = b;
    return true;
  }
  if (b == 0x1B) {
    held_[0] = b;
    held_len_ = 1;
    return true;
  }
  if (b < 0x80) return pass(&b, 1);
  const int need = b >= 0xC2 && b <= 0xDF   ? 2
                   : b >= 0xE0 && b <= 0xEF ? 3
                   : b >= 0xF0 && b <= 0xF4 ? 4
                                            : 0;
  if (need) {
    utf8_[0] = b;
    utf8_len_ = 1;
    utf8_need_ = need;
  }
  return true;
}

void key_decoder::put(uint8_t b) {
  if (count_ == queue_size) return;  // full, as a PC's buffer drops keys
  queue_[(head_ + count_) % queue_size] = b;
  ++count_;
}

void key_decoder::take(const void* decoded) {
  const TermKeyKey& key = *static_cast<const TermKeyKey*>(decoded);
  if (!plausible(key)) return;
  if (is_ctrl_c(key)) {
    request_break();
    return;
  }
  uint8_t b[2];
  const int n = pc_bytes(key, b);
  for (int i = 0; i < n; ++i) put(b[i]);
}

uint8_t key_decoder::pop_key() {
  if (count_ == 0) return 0;
  const uint8_t b = queue_[head_];
  head_ = (head_ + 1) % queue_size;
  --count_;
  return b;
}

bool key_decoder::decode() {
  TermKeyKey key{};
  for (;;) {
    const TermKeyResult r = termkey_getkey(tk_, &key);
    if (r == TERMKEY_RES_KEY) {
      take(&key);
      continue;
    }
    return r == TERMKEY_RES_AGAIN || held_len_ > 0 || utf8_need_ > 0;
  }
}

void key_decoder::decode_pending() {
  TermKeyKey key{};
  // A lone Esc held back is a key typed on its own; an unfinished CSI
  // sequence is dropped, since libtermkey would read on into whatever is
  // typed next as part of it.
  if (held_len_ > 1) held_bad_ = true;
  utf8_need_ = utf8_len_ = 0;  // half a character: dropped
  while (held_len_ > 0 && !flush_held())
    while (termkey_getkey_force(tk_, &key) == TERMKEY_RES_KEY) take(&key);
  while (termkey_getkey_force(tk_, &key) == TERMKEY_RES_KEY) take(&key);
}

int key_decoder::wait_ms() const { return termkey_get_waittime(tk_); }
