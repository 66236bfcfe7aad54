#include "console/terminal/private/key_decoder.h"

#include <termkey.h>

#include <cstdlib>
#include <cstring>

#include "console/keys.h"
#include "console/pc_keyboard.h"

namespace {

constexpr pc_press wheel_up = {{0, scan_wheel_up}, 2, false};
constexpr pc_press wheel_down = {{0, scan_wheel_down}, 2, false};

unsigned pc_mods(int termkey_mods) {
  return (termkey_mods & TERMKEY_KEYMOD_SHIFT ? pc_shift : 0) |
         (termkey_mods & TERMKEY_KEYMOD_CTRL ? pc_ctrl : 0) |
         (termkey_mods & TERMKEY_KEYMOD_ALT ? pc_alt : 0);
}

struct named_key {
  TermKeySym sym;
  pc_key key;
};

// The PC key each named terminal key stands for.
constexpr named_key named_keys[] = {
    {TERMKEY_SYM_UP, pc_key::up},
    {TERMKEY_SYM_DOWN, pc_key::down},
    {TERMKEY_SYM_LEFT, pc_key::left},
    {TERMKEY_SYM_RIGHT, pc_key::right},
    {TERMKEY_SYM_HOME, pc_key::home},
    {TERMKEY_SYM_FIND, pc_key::home},  // what some terminals call Home
    {TERMKEY_SYM_END, pc_key::end},
    {TERMKEY_SYM_SELECT, pc_key::end},  // and End
    {TERMKEY_SYM_PAGEUP, pc_key::page_up},
    {TERMKEY_SYM_PAGEDOWN, pc_key::page_down},
    {TERMKEY_SYM_INSERT, pc_key::insert},
    {TERMKEY_SYM_DELETE, pc_key::del},
    {TERMKEY_SYM_BEGIN, pc_key::centre},
    {TERMKEY_SYM_BACKSPACE, pc_key::backspace},
    {TERMKEY_SYM_DEL, pc_key::backspace},  // the DEL byte most terminals send
    {TERMKEY_SYM_TAB, pc_key::tab},
    {TERMKEY_SYM_ENTER, pc_key::enter},
    {TERMKEY_SYM_KPENTER, pc_key::enter},
    {TERMKEY_SYM_ESCAPE, pc_key::escape},
    {TERMKEY_SYM_SPACE, pc_key::space},
};

// The PC key a named terminal key stands for; false when a PC has none.
bool pc_key_of(TermKeySym sym, pc_key& key) {
  for (const named_key& k : named_keys) {
    if (k.sym == sym) {
      key = k.key;
      return true;
    }
  }
  return false;
}

// What one decoded key gives on a PC (a count of 0: dropped).
pc_press pc_press_of(const TermKeyKey& key) {
  const unsigned mods = pc_mods(key.modifiers);
  switch (key.type) {
    case TERMKEY_TYPE_UNICODE:
      if (key.code.codepoint < 0) return {};
      return press_character(static_cast<char32_t>(key.code.codepoint), mods);
    case TERMKEY_TYPE_FUNCTION: {
      // Terminal descriptions name the modified F1-F12 F13-F63: in turn
      // with Shift, Ctrl, Ctrl-Shift, Alt and Alt-Shift.
      constexpr unsigned group_mods[] = {
          0, pc_shift, pc_ctrl, pc_ctrl | pc_shift, pc_alt, pc_alt | pc_shift,
      };
      const int n = key.code.number;
      if (n < 1 || n > 63) return {};
      return press_key(function_key((n - 1) % 12 + 1),
                       mods | group_mods[(n - 1) / 12]);
    }
    case TERMKEY_TYPE_KEYSYM: {
      pc_key k;
      if (!pc_key_of(key.code.sym, k)) return {};
      pc_press p = press_key(k, mods);
      // Esc pressed twice in quick succession reads as Alt-Esc.
      if (k == pc_key::escape && (mods & pc_alt)) p = {{27, 27}, 2, false};
      return p;
    }
    default:  // mouse, position and mode reports, strings
      return {};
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
  if (!held_bad_ && !held_mouse_ && !pass(held_, held_len_)) return false;
  held_len_ = 0;
  held_digits_ = 0;
  held_bad_ = false;
  held_mouse_ = false;
  return true;
}

// ESC [ < button ; column ; row, then M for a press or m for a release,
// as held_ has it. libtermkey (0.22) misreads this form, so it is read
// here: a press of the wheel (button 64 or 65, with any modifier bits) is
// a key, every other report is dropped.
void key_decoder::mouse_report(uint8_t final_byte) {
  if (held_bad_ || !wheel_ || final_byte != 'M') return;
  int button = 0;
  for (std::size_t i = 3; i < held_len_ && held_[i] != ';'; ++i) {
    if (held_[i] < '0' || held_[i] > '9') return;
    button = button * 10 + (held_[i] - '0');
  }
  button &= ~(4 | 8 | 16);
  if (button != 64 && button != 65) return;
  // The keys typed before it first.
  TermKeyKey key{};
  while (termkey_getkey(tk_, &key) == TERMKEY_RES_KEY) take(&key);
  queue_.take(button == 64 ? wheel_up : wheel_down);
}

// libtermkey (0.22) reads outside its tables on a CSI sequence that holds
// an intermediate byte (ESC [ ) A), and on a byte 0x9B it takes for the
// 8-bit CSI; a paste or a mistyped key can bring either. So a CSI sequence
// is held back until its final byte and handed on only when it holds
// nothing but plain parameters, and bytes from 0x80 up go on only as whole,
// well-formed UTF-8 characters; anything else is dropped. Returns false when
// the decoder has no room: the byte is not taken.
bool key_decoder::screen_byte(uint8_t b) {
  if (osc_) return osc_byte(b);
  if (utf8_len_ > 0) {
    utf8_[utf8_len_++] = b;
    const utf8_char c =
        utf8_decode({reinterpret_cast<const char*>(utf8_), utf8_len_});
    if (c.cut) return true;
    if (c.size > 0) {
      if (!pass(utf8_, utf8_len_)) {
        --utf8_len_;
        return false;
      }
      utf8_len_ = 0;
      return true;
    }
    // No character: what was gathered is dropped, and a byte that cannot
    // go on one starts afresh.
    utf8_len_ = 0;
    if (b >= 0x80 && b <= 0xBF) return true;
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
      if (b == ']') {
        held_len_ = 0;
        osc_ = true;
        osc_length_ = 0;
        osc_esc_ = false;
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
    if (held_len_ == 2 && b == '<') {
      held_mouse_ = true;
      held_[held_len_++] = b;
      return true;
    }
    if (held_mouse_ && b >= 0x40 && b <= 0x7E) {
      mouse_report(b);
      return flush_held();
    }
    // A CSI u with no key number reads outside libtermkey's tables after
    // a character of more than one byte: no terminal sends one for a key.
    if (b == 'u' && (held_len_ == 2 || held_[2] == ';')) held_bad_ = true;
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
  // A byte that can begin a character is gathered; any other is dropped.
  const char lead = static_cast<char>(b);
  if (utf8_decode({&lead, 1}).cut) {
    utf8_[0] = b;
    utf8_len_ = 1;
  }
  return true;
}

// An operating system command (ESC ]) is no key: a terminal's answer (to
// a colour query, say), ended by BEL or ST, which libtermkey reads to ST
// only. It is dropped whole.
bool key_decoder::osc_byte(uint8_t b) {
  if (osc_esc_) {
    osc_ = osc_esc_ = false;
    if (b == '\\') return true;
    // An ESC of something else: the string was cut, the ESC begins anew.
    held_[0] = 0x1B;
    held_len_ = 1;
    return screen_byte(b);
  }
  if (b == 0x07) {
    osc_ = false;
  } else if (b == 0x1B) {
    osc_esc_ = true;
  } else if (++osc_length_ > max_osc_length) {
    osc_ = false;  // no answer is this long: what follows is typed
  }
  return true;
}

void key_decoder::take(const void* decoded) {
  const TermKeyKey& key = *static_cast<const TermKeyKey*>(decoded);
  if (!plausible(key)) return;
  if (key.type == TERMKEY_TYPE_MOUSE) {
    // The older form of report, ESC [ M and three bytes: the wheel is
    // buttons 4 and 5.
    TermKeyMouseEvent event;
    int button = 0, line = 0, column = 0;
    if (wheel_ &&
        termkey_interpret_mouse(tk_, &key, &event, &button, &line, &column) ==
            TERMKEY_RES_KEY &&
        event == TERMKEY_MOUSE_PRESS && (button == 4 || button == 5))
      queue_.take(button == 4 ? wheel_up : wheel_down);
    return;
  }
  queue_.take(pc_press_of(key));
}

bool key_decoder::decode() {
  TermKeyKey key{};
  for (;;) {
    const TermKeyResult r = termkey_getkey(tk_, &key);
    if (r == TERMKEY_RES_KEY) {
      take(&key);
      continue;
    }
    return r == TERMKEY_RES_AGAIN || held_len_ > 0 || utf8_len_ > 0 || osc_;
  }
}

void key_decoder::decode_pending() {
  TermKeyKey key{};
  // A lone Esc held back is a key typed on its own; an unfinished CSI
  // sequence is dropped, since libtermkey would read on into whatever is
  // typed next as part of it.
  if (held_len_ > 1) held_bad_ = true;
  utf8_len_ = 0;  // half a character: dropped
  // ESC ] and nothing after it in time is Alt and "]"; a string cut short
  // is dropped.
  if (osc_ && osc_length_ == 0 && !osc_esc_) {
    held_[0] = 0x1B;
    held_[1] = ']';
    held_len_ = 2;
  }
  osc_ = osc_esc_ = false;
  while (held_len_ > 0 && !flush_held())
    while (termkey_getkey_force(tk_, &key) == TERMKEY_RES_KEY) take(&key);
  while (termkey_getkey_force(tk_, &key) == TERMKEY_RES_KEY) take(&key);
}

int key_decoder::wait_ms() const { return termkey_get_waittime(tk_); }
