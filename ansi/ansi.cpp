#include "ansi/ansi.h"

#include <cstring>
#include <string_view>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "ansi/ansi_observer.h"
#include "ansi/ansi_state.h"
#include "console/pictures/colours.h"
#include "console/screen.h"

ansi_state_record ansi_state;
ansi_observer_record ansi_observation;

namespace {

constexpr uint8_t esc = 27;

// The cursor commands work on the screen the art was drawn for, whatever
// the real row count or window.
constexpr int art_rows = 25;
constexpr int art_columns = 80;

// A sequence holds ESC "[" and at most 48 parameter characters between
// bytes; one more and the whole text is drawn.
constexpr std::size_t longest_seq = 50;
constexpr std::size_t longest_params = longest_seq - 2;

// Fixed texts of the collector.
constexpr std::string_view esc_text = "\x1b";
constexpr std::string_view csi_text = "\x1b[";
constexpr std::string_view bracket_text = "[";

// A constant 256-bit set indexed by byte value.
struct byte_set {
  uint64_t words[4] = {};
  constexpr byte_set(std::string_view members) {
    for (char ch : members) {
      const auto c = static_cast<uint8_t>(ch);
      words[c >> 6] |= uint64_t{1} << (c & 63);
    }
  }
  constexpr bool contains(uint8_t c) const {
    return (words[c >> 6] >> (c & 63)) & 1;
  }
};

// Characters that may follow ESC "[" without ending the sequence as text:
// the digits, ";" and the final characters.
constexpr byte_set accepted_chars("0123456789;ABCDHJKfmsu");
constexpr byte_set final_chars("ABCDHJKfmsu");
constexpr byte_set param_chars("0123456789;");

// The eight bytes from p as one word, the first lowest.
inline uint64_t load_word(const uint8_t* p) {
  uint64_t v;
  std::memcpy(&v, p, 8);
  return v;
}

#if !defined(__SSE2__)
// Eight bytes at a time, as one word: which of them are in a set, as the
// low eight bits of a mask, bit i for byte i. Worked out with 0x80 in each
// byte of a word where the byte is in the set, exactly (no carry from one
// byte to the next), gathered at the end.
namespace eight {

constexpr uint64_t ones = 0x0101010101010101u, highs = ones * 0x80,
                   lows = ones * 0x7F;
constexpr unsigned bits(uint64_t marks) {
  return static_cast<unsigned>(((marks >> 7) * 0x0102040810204080u) >> 56);
}
// Where the byte is c.
constexpr unsigned equal(uint64_t v, uint8_t c) {
  const uint64_t t = v ^ (ones * c);
  return bits(~(((t & lows) + lows) | t) & highs);
}
// Where lo <= byte <= hi (hi below 128).
constexpr unsigned within(uint64_t v, uint8_t lo, uint8_t hi) {
  const uint64_t low7 = v & lows;
  return bits((ones * (127u + hi + 1) - low7) & ~v &
              (low7 + ones * (127u - (lo - 1u))) & highs);
}

}  // namespace eight
#endif

// Which of 64 bytes are no plain characters (special) and which are
// parameter characters (param), bit i for byte i: a block is read with one
// look at its bytes, and what follows at each place found from the marks
// alone, so that finding the next place waits on no load.
struct block_marks {
  uint64_t special = 0, param = 0;
};
constexpr std::size_t block_size = 64;

block_marks marks_of(const uint8_t* p) {
  block_marks m;
#if defined(__SSE2__)
  const __m128i escs = _mm_set1_epi8(esc), semicolons = _mm_set1_epi8(';');
  for (unsigned k = 0; k < block_size; k += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + k));
    // 7 to 13 and '0' to '9', each as one unsigned range.
    const __m128i control = _mm_sub_epi8(v, _mm_set1_epi8(7));
    const __m128i digit = _mm_sub_epi8(v, _mm_set1_epi8('0'));
    const __m128i special = _mm_or_si128(
        _mm_cmpeq_epi8(v, escs),
        _mm_cmpeq_epi8(_mm_min_epu8(control, _mm_set1_epi8(6)), control));
    const __m128i param = _mm_or_si128(
        _mm_cmpeq_epi8(v, semicolons),
        _mm_cmpeq_epi8(_mm_min_epu8(digit, _mm_set1_epi8(9)), digit));
    m.special |= uint64_t{static_cast<uint16_t>(_mm_movemask_epi8(special))}
                 << k;
    m.param |= uint64_t{static_cast<uint16_t>(_mm_movemask_epi8(param))} << k;
  }
#else
  for (unsigned k = 0; k < block_size; k += 8) {
    const uint64_t v = load_word(p + k);
    m.special |= uint64_t{eight::equal(v, esc) | eight::within(v, 7, 13)} << k;
    m.param |= uint64_t{eight::within(v, '0', '9') | eight::equal(v, ';')} << k;
  }
#endif
  return m;
}

// Only ever called on paths that plain characters never take.
void tell(ansi_event event) {
  if (ansi_observation.observer) [[unlikely]]
    ansi_observation.observer(event, ansi_observation.context);
}

void refresh_attr() {
  ansi_state.current_attr = ansi_colour_attr(ansi_state.fg, ansi_state.bg);
}

// The colours and modifiers as one word, for "m" to change with no branch
// for its parameters: fg in bits 0-7, bg in bits 8-15, then the modifier
// flags and attr_dirty. Each parameter keeps some bits and sets others.
constexpr uint32_t bold_bit = 1u << 16, blink_bit = 1u << 17,
                   reverse_bit = 1u << 18, dirty_bit = 1u << 19;
struct colour_change {
  uint32_t keep = ~0u, set = 0;
};

// By parameter, 0-99.
constexpr struct colour_change_table {
  colour_change of[100];
  constexpr colour_change_table() {
    // 0: fg 7, bg 0, no modifiers; attr_dirty neither set nor cleared.
    of[0] = {dirty_bit, 7};
    of[1].set = bold_bit | dirty_bit;
    of[5].set = blink_bit | dirty_bit;
    of[7].set = reverse_bit | dirty_bit;
    for (int n = 30; n <= 47; ++n) {
      of[n].set = dirty_bit;  // 38 and 39 too, though they change no colour
      if (n <= 37) of[n] = {~0xFFu, ansi_colour_number[n - 30] | dirty_bit};
      if (n >= 40)
        of[n] = {
            ~0xFF00u,
            static_cast<uint32_t>(ansi_colour_number[n - 40] << 8) | dirty_bit};
    }
  }
} colour_changes;

uint32_t colour_word() {
  const ansi_state_record& s = ansi_state;
  return static_cast<uint32_t>(s.fg) | static_cast<uint32_t>(s.bg) << 8 |
         (s.bold ? bold_bit : 0) | (s.blink ? blink_bit : 0) |
         (s.reverse ? reverse_bit : 0) | (s.attr_dirty ? dirty_bit : 0);
}

void set_colour_word(uint32_t w) {
  ansi_state_record& s = ansi_state;
  s.fg = static_cast<int16_t>(w & 0xFF);
  s.bg = static_cast<int16_t>(w >> 8 & 0xFF);
  s.bold = w & bold_bit;
  s.blink = w & blink_bit;
  s.reverse = w & reverse_bit;
  s.attr_dirty = w & dirty_bit;
}

uint32_t changed(uint32_t w, const colour_change& c) {
  return (w & c.keep) | c.set;
}
uint32_t changed(uint32_t w, int n) { return changed(w, colour_changes.of[n]); }

// A, then b, as one change.
constexpr colour_change then(const colour_change& a, const colour_change& b) {
  return {a.keep & b.keep, (a.set & b.keep) | b.set};
}

// Sequences art repeats over and over ("ESC[0;1;33;40m", "ESC[s"), each
// remembered by its bytes after ESC "[" up to its final character, so that
// one seen before is looked up rather than read again. Only ever holds what
// those bytes mean; ansi_init empties it.
//
// The key: those bytes as two words, 0 past the final character. ~0 in
// both is no key (a parameter character is never 0xFF).
struct sequence_key {
  uint64_t low = ~uint64_t{0}, high = ~uint64_t{0};
  // One test for both words.
  friend bool operator==(const sequence_key& a, const sequence_key& b) {
    return ((a.low ^ b.low) | (a.high ^ b.high)) == 0;
  }
};
// Up to 15 parameter characters and the final one.
constexpr unsigned longest_key = 16;

// Sixteen bytes of 0xFF, then sixteen of 0: the sixteen from 16 - n on
// keep the first n bytes of sixteen.
constexpr struct key_mask_bytes {
  uint8_t of[2 * longest_key] = {};
  constexpr key_mask_bytes() {
    for (unsigned i = 0; i < longest_key; ++i) of[i] = 0xFF;
  }
} key_masks;

// The key of a sequence whose final character is length bytes from p,
// length below 16, with 16 bytes to read from p.
sequence_key key_at(const uint8_t* p, unsigned length) {
  const uint8_t* const mask = key_masks.of + longest_key - (length + 1);
  return {load_word(p) & load_word(mask),
          load_word(p + 8) & load_word(mask + 8)};
}

struct sequence_memo {
  sequence_key key;
  // "m": what it does to the colours, keep in the low half and set in the
  // high one; any other: its parameters, from the low byte up (fifteen
  // parameter characters hold eight numbers at the most).
  uint64_t meaning = 0;
  uint8_t final = 0;
  uint8_t count = 0;
  bool none = false;

  colour_change change() const {
    return {static_cast<uint32_t>(meaning),
            static_cast<uint32_t>(meaning >> 32)};
  }
};
// 32 bytes each, two to a cache line.
alignas(64) sequence_memo sequence_memos[512];

sequence_memo& sequence_memo_of(const sequence_key& key) {
  return sequence_memos[((key.low ^ key.high) * 0x9E3779B97F4A7C15u) >> 55];
}

// The modifiers applied to fg and bg when they are due (attr_dirty): bold
// ORs in 8, blink 16, reverse exchanges them; attr_dirty cleared. Without
// branches: the modifiers and whether they are due differ from one run of
// characters to the next.
uint32_t with_modifiers(uint32_t w) {
  const uint32_t due = 0u - (w >> 19 & 1);  // dirty_bit
  uint32_t fg = w & 0xFF, bg = w >> 8 & 0xFF;
  fg |= w >> 13 & 24 & due;  // bold_bit to 8, blink_bit to 16
  const uint32_t swap = (fg ^ bg) & (0u - (w >> 18 & 1)) & due;
  fg ^= swap;
  bg ^= swap;
  return (w & (bold_bit | blink_bit | reverse_bit)) | fg | bg << 8;
}

// ansi_colour_attr of the word's fg and bg, with no branch.
uint8_t attr_of(uint32_t w) {
  const uint32_t fg = w & 0xFF;
  // 0x80 when fg is 16 or more.
  const uint32_t blink = ((fg + 0xF0) & 0x100) >> 1;
  return static_cast<uint8_t>((fg & 0x0F) | blink | (w >> 4 & 0x70));
}

void apply_modifiers() {
  set_colour_word(with_modifiers(colour_word()));
  refresh_attr();
}

void ansi_backspace() {
  const int column = cursor_column();
  const int row = cursor_row();
  if (column > 1) {
    write_char(8);
    write_char(32);
    write_char(8);
  } else if (row > 1) {
    move_cursor(art_columns, row - 1);
    write_char(32);  // wraps to column 1 of the row below
    move_cursor(art_columns, cursor_row() - 1);
  }
}

void ansi_tab() {
  int c = cursor_column();
  if (c < art_columns) {
    do ++c;
    while (c % 8 != 0);
  }
  if (c == art_columns) c = 1;
  move_cursor(c, cursor_row());
  if (c == 1) {
    write_char(13);
    write_char(10);
  }
}

void ansi_emit_control(uint8_t c) {
  switch (c) {
    case 7:
      tone(2000);
      delay_millis(75);
      silence();
      return;
    case 8:
      ansi_backspace();
      return;
    case 9:
      ansi_tab();
      return;
    case 10:
      set_background(0);
      write_char(10);
      return;
    case 11:
      move_cursor(1, 1);
      return;
    case 12:
      set_background(0);
      clear_window();
      return;
    case 13:
      set_background(0);
      write_char(13);
      return;
    default:
      write_char(c);
  }
}

// Every character, control characters included, first reinstates the
// stored colours: a command may have forced the background to 0.
inline void ansi_emit_char(uint8_t c) {
  if (ansi_state.attr_dirty) apply_modifiers();
  text_attr = ansi_state.current_attr;
  // Bytes 7 to 13 have actions of their own.
  if (static_cast<unsigned>(c - 7) > 6u)
    write_char(c);
  else
    ansi_emit_control(c);
}

void ansi_emit_text(std::string_view s) {
  for (char c : s) ansi_emit_char(static_cast<uint8_t>(c));
}

// Draws what was collected followed by one more text, and leaves the
// collector empty. The text is taken out first, so the collector is empty
// whatever the drawing does.
void emit_pending_and(std::string_view tail) {
  const short_string text = ansi_state.pending_seq;
  ansi_state.pending_seq.clear();
  ansi_emit_text(text);
  ansi_emit_text(tail);
}

// The parameters of the sequence collected, ended by final.
void read_collected_params(uint8_t final) {
  const short_string& p = ansi_state.pending_seq;
  ansi_params& ps = ansi_state.params;
  unsigned fields = 0, value = 0, digits = 0;
  ps.count = 0;
  for (std::size_t i = csi_text.size(); i <= p.len; ++i) {
    if (i < p.len && p[i] != ';') {
      if (++digits < 3) value = value * 10 + (p[i] - '0');
      continue;
    }
    ps.value[fields++] =
        static_cast<uint8_t>(digits >= 3 ? ansi_params::too_long : value);
    if (digits != 0) ps.count = static_cast<uint8_t>(fields);
    value = digits = 0;
  }
  ps.next = 0;
  ps.none = p.len == csi_text.size();
  ps.final_char = final;
}

// A parameter of three or more digits gives up what is left of the
// collected sequence from its field on: drawn as text after ESC "[", with
// the final character, and nothing left to read.
void reject_params(uint8_t field) {
  tell(ansi_event::text_three_digits);
  short_string& p = ansi_state.pending_seq;
  std::size_t i = csi_text.size();
  for (uint8_t f = 0; f < field; ++i)
    if (p[i] == ';') ++f;
  short_string text(csi_text);
  text.append(p.view().substr(i));
  text.push_back(static_cast<char>(ansi_state.params.final_char));
  p.clear();
  ansi_state.params.count = 0;
  // In the colours the parameters read so far give.
  refresh_attr();
  ansi_emit_text(text);
}

// Next parameter of the sequence: 0-99, or -1 when none is left or the
// number has three or more digits (then the rest is drawn as text).
int16_t ansi_next_param() {
  ansi_params& ps = ansi_state.params;
  if (ps.next >= ps.count) return -1;
  const uint8_t field = ps.next++;
  if (ps.value[field] != ansi_params::too_long) return ps.value[field];
  reject_params(field);
  return -1;
}

int16_t count_param() {
  const int16_t n = ansi_next_param();
  return n == -1 ? int16_t{1} : n;
}

int16_t position_param() {
  const int16_t n = ansi_next_param();
  return n < 1 ? int16_t{1} : n;
}

void cursor_up() {
  const int n = count_param();
  const int row = cursor_row();
  if (row - n >= 1) {
    move_cursor(cursor_column(), row - n);
  } else {
    move_cursor(cursor_column(), 1);
    tell(ansi_event::held_at_top);
  }
}

void cursor_down() {
  const int n = count_param();
  const int row = cursor_row();
  if (row + n <= art_rows) {
    move_cursor(cursor_column(), row + n);
  } else {
    move_cursor(cursor_column(), art_rows);
    tell(ansi_event::held_at_bottom);
  }
}

void cursor_forward() {
  const int n = count_param();
  const int column = cursor_column();
  if (column + n <= art_columns) {
    move_cursor(column + n, cursor_row());
  } else {
    move_cursor(art_columns, cursor_row());
    tell(ansi_event::held_at_right);
  }
}

void cursor_back() {
  const int n = count_param();
  const int column = cursor_column();
  if (column - n >= 1) {
    move_cursor(column - n, cursor_row());
  } else {
    move_cursor(1, cursor_row());
    tell(ansi_event::held_at_left);
  }
}

void cursor_position() {
  const int r = position_param();
  const int c = position_param();
  if (c >= 1 && c <= art_columns && r >= 1 && r <= art_rows)
    move_cursor(c, r);
  else
    tell(ansi_event::position_ignored);
}

// The windows are built from the window-relative row but given in screen
// coordinates, and the window is left at the art's 80x25 screen.
void erase_display() {
  const int n = ansi_next_param();
  if (n == 2) {
    set_background(0);
    clear_window();
    return;
  }
  if (n != 0 && n != 1) return;
  const int column = cursor_column();
  const int row = cursor_row();
  const int left = console.win_left, top = console.win_top;
  const int right = console.win_right, bottom = console.win_bottom;
  if (n == 0)
    set_window(1, row, art_columns, art_rows);
  else
    set_window(1, 1, art_columns, row);
  set_background(0);
  clear_window();
  set_window(1, 1, art_columns, art_rows);
  move_cursor(column, row);
  if (console.win_left != left || console.win_top != top ||
      console.win_right != right || console.win_bottom != bottom)
    tell(ansi_event::window_changed);
}

void erase_line() {
  set_background(0);
  clear_to_eol();
}

void save_position() {
  ansi_state.saved_row = static_cast<int16_t>(cursor_row());
  ansi_state.saved_col = static_cast<int16_t>(cursor_column());
}

void restore_position() {
  if (ansi_state.saved_row >= 0)
    move_cursor(ansi_state.saved_col, ansi_state.saved_row);
  ansi_state.saved_row = -1;
  ansi_state.saved_col = -1;
}

// Colours and modifiers take effect at the next character output. A
// parameter drawn as text is drawn in the colours of those before it.
void select_graphic_rendition() {
  if (ansi_state.params.none) set_colour_word(changed(colour_word(), 0));
  for (int16_t n; (n = ansi_next_param()) != -1;)
    set_colour_word(changed(colour_word(), n));
  refresh_attr();
}

void run_command(uint8_t final) {
  switch (final) {
    case 'A':
      cursor_up();
      break;
    case 'B':
      cursor_down();
      break;
    case 'C':
      cursor_forward();
      break;
    case 'D':
      cursor_back();
      break;
    case 'H':
    case 'f':
      cursor_position();
      break;
    case 'J':
      erase_display();
      break;
    case 'K':
      erase_line();
      break;
    case 'm':
      select_graphic_rendition();
      break;
    case 's':
      save_position();
      break;
    case 'u':
      restore_position();
      break;
  }
}

// Everything but a plain character in the idle state. Kept out of line so
// that the plain character's path saves no registers.
[[gnu::noinline]] void collect(uint8_t b) {
  short_string& p = ansi_state.pending_seq;
  const char ch = static_cast<char>(b);
  const std::string_view byte_text(&ch, 1);
  // An ESC starts a sequence only when nothing is collected; inside one it
  // is drawn, with everything collected before it.
  if (b == esc) {
    if (p.empty()) {
      p.assign(esc_text);
    } else {
      tell(ansi_event::text_second_introducer);
      emit_pending_and(esc_text);
    }
    return;
  }
  // After a lone ESC (the only collected text of one character) only "["
  // goes on; anything else is drawn with the ESC.
  if (p.len == esc_text.size()) {
    if (b == '[') {
      p.assign(csi_text);
    } else {
      tell(ansi_event::text_not_a_sequence);
      emit_pending_and(byte_text);
    }
    return;
  }
  // A second "[" and every byte outside the accepted set give the collected
  // text up: it is drawn as it stands, followed by the byte.
  if (b == '[') {
    tell(ansi_event::text_second_introducer);
    emit_pending_and(bracket_text);
    return;
  }
  if (!accepted_chars.contains(b)) {
    tell(ansi_event::text_unknown_final);
    emit_pending_and(byte_text);
    return;
  }
  // A final character runs its command, and the collector is emptied.
  if (!param_chars.contains(b)) {
    read_collected_params(b);
    run_command(b);
    p.clear();
    return;
  }
  // A digit or ";" is kept; past the longest sequence the whole text is
  // drawn and collection starts over.
  p.push_back(ch);
  if (p.len > longest_seq) {
    tell(ansi_event::text_overflow);
    emit_pending_and({});
  }
}

// The colours a block of bytes is drawn in, kept out of the state record
// while it is drawn: the record has them again (store) before anything
// else may look and at the end, a drawing cut short included, and takes
// them back (load) after.
class block_colours {
 public:
  block_colours() : w_(colour_word()) {}
  ~block_colours() {
    if (!in_record_) store();
  }
  block_colours(const block_colours&) = delete;
  block_colours& operator=(const block_colours&) = delete;

  void change(const colour_change& c) {
    w_ = changed(w_, c);
    attr_known_ = false;
  }
  // The next character's, as ansi_emit_char has it: worked out again only
  // after a change (once the modifiers are applied, again they are not
  // due).
  uint8_t attr() {
    if (!attr_known_) {
      w_ = with_modifiers(w_);
      attr_ = attr_of(w_);
      attr_known_ = true;
    }
    return attr_;
  }
  void store() {
    set_colour_word(w_);
    ansi_state.current_attr = attr_of(w_);
    in_record_ = true;
  }
  void load() {
    w_ = colour_word();
    attr_known_ = false;
    in_record_ = false;
  }

 private:
  uint32_t w_;
  uint8_t attr_ = 0;
  bool attr_known_ = false;
  bool in_record_ = false;
};

// A sequence remembered other than "m": its command run on its parameters.
void run_remembered_command(const sequence_memo& m) {
  ansi_params& ps = ansi_state.params;
  ps.count = m.count;
  std::memcpy(ps.value, &m.meaning, sizeof m.meaning);
  ps.next = 0;
  ps.none = m.none;
  ps.final_char = m.final;
  run_command(m.final);
}

// A sequence remembered: its colours changed, or its command run.
void run_remembered(const sequence_memo& m, block_colours& colours) {
  if (m.final == 'm')
    colours.change(m.change());
  else
    run_remembered_command(m);
}

// Line ends, as ansi_emit_char draws them.
void line_end(uint8_t c, block_colours& colours) {
  text_attr = colours.attr();
  set_background(0);
  write_char(c);
}

// A whole sequence at p (ESC "[" there, then parameters and the final
// character before end), run at once, its parameters read as they come, and
// remembered in memo (unless nullptr) under key: the byte after it. nullptr
// when it is not there whole or is no plain command (a parameter of three
// digits, too many characters, a byte that gives it up): then the collector
// takes it a byte at a time.
[[gnu::noinline]] const uint8_t* run_sequence(const uint8_t* p,
                                              const uint8_t* end,
                                              block_colours& colours,
                                              sequence_memo* memo,
                                              const sequence_key& key) {
  const uint8_t* const first = p + csi_text.size();
  // The final character comes after 48 parameter characters at the most.
  const uint8_t* const last =
      end - first > static_cast<std::ptrdiff_t>(longest_params)
          ? first + longest_params + 1
          : end;
  // Read straight into the parameters a command takes.
  uint8_t* const values = ansi_state.params.value;
  unsigned fields = 0, count = 0, value = 0, digits = 0;
  const uint8_t* q = first;
  for (;; ++q) {
    if (q == last) return nullptr;
    const unsigned digit = *q - '0';
    if (digit < 10) {
      if (++digits == 3) return nullptr;
      value = value * 10 + digit;
    } else if (*q == ';') {
      values[fields++] = static_cast<uint8_t>(value);
      if (digits != 0) count = fields;
      value = digits = 0;
    } else {
      break;
    }
  }
  values[fields++] = static_cast<uint8_t>(value);
  if (digits != 0) count = fields;
  const uint8_t final = *q;
  if (final == 'm') {
    // Colours, by far the most of any art: at once.
    colour_change change;
    if (q == first) change = colour_changes.of[0];
    for (unsigned i = 0; i < count; ++i)
      change = then(change, colour_changes.of[values[i]]);
    colours.change(change);
    if (memo)
      *memo = {key, change.keep | uint64_t{change.set} << 32, final, 0, false};
  } else {
    if (!final_chars.contains(final)) return nullptr;
    ansi_params& ps = ansi_state.params;
    ps.count = static_cast<uint8_t>(count);
    ps.next = 0;
    ps.none = q == first;
    ps.final_char = final;
    if (memo) {
      *memo = {key, 0, final, ps.count, ps.none};
      std::memcpy(&memo->meaning, values, sizeof memo->meaning);
    }
    // Only "m" and a parameter drawn as text use the colours, and no
    // parameter here is drawn.
    run_command(final);
  }
  return q + 1;
}

// From p, with a block of bytes to read there: the characters, whole
// sequences and line ends that start in its first part (so that a
// remembered sequence's bytes lie in it) and before end, drawn as the
// collector would. The byte after them: p when the first needs the
// collector.
const uint8_t* draw_block(const uint8_t* const p, const uint8_t* end,
                          block_colours& colours) {
  // A sequence starting further on is left to the next block.
  constexpr unsigned last_start = block_size - 2 - longest_key;
  const block_marks m = marks_of(p);
  unsigned i = 0;
  while (i <= last_start) {
    const uint64_t ahead = m.special >> i;
    const unsigned n =
        ahead ? static_cast<unsigned>(__builtin_ctzll(ahead)) : block_size - i;
    if (n != 0) {
      text_attr = colours.attr();
      if (n <= 8)
        write_cells(load_word(p + i), n);
      else
        write_cells({p + i, n});
      i += n;
      if (i > last_start) break;
    }
    const uint8_t c = p[i];
    if (c == esc) {
      const uint8_t* const at = p + i;
      if (at[1] != '[') break;
      // Seen before? The parameter characters' count from the marks, the
      // memo's key from the bytes.
      const unsigned first = i + 2;
      const auto length =
          static_cast<unsigned>(__builtin_ctzll(~(m.param >> first)));
      sequence_memo* memo = nullptr;
      sequence_key key;
      if (length < longest_key) {
        key = key_at(p + first, length);
        memo = &sequence_memo_of(key);
        if (memo->key == key) {
          run_remembered(*memo, colours);
          i = first + length + 1;
          continue;
        }
      }
      const uint8_t* next = run_sequence(at, end, colours, memo, key);
      if (!next) break;
      i = static_cast<unsigned>(next - p);
    } else if (c == 13 || c == 10) {
      line_end(c, colours);
      ++i;
    } else {
      break;
    }
  }
  return p + i;
}

// draw_block from p; the last bytes, fewer than a block, from a copy whose
// bytes past them are ESC, which neither a character nor a sequence goes
// on into.
const uint8_t* run_block(const uint8_t* p, const uint8_t* end,
                         block_colours& colours) {
  if (end - p >= static_cast<std::ptrdiff_t>(block_size)) [[likely]]
    return draw_block(p, end, colours);
  uint8_t copy[block_size];
  const auto n = static_cast<std::size_t>(end - p);
  std::memcpy(copy, p, n);
  std::memset(copy + n, esc, block_size - n);
  return p + (draw_block(copy, copy + n, colours) - copy);
}

// More of the sequence being collected, from p: its parameter characters
// taken in one go (as many as it holds), and its command run when the
// final character follows. The byte after what was taken: p when the
// collector must take the next byte itself.
const uint8_t* continue_sequence(const uint8_t* p, const uint8_t* end) {
  short_string& seq = ansi_state.pending_seq;
  if (seq.len < csi_text.size()) return p;
  const uint8_t* q = p;
  while (q < end && seq.len < longest_seq && param_chars.contains(*q))
    seq.data[seq.len++] = static_cast<char>(*q++);
  if (q == end || !final_chars.contains(*q)) return q;
  read_collected_params(*q);
  run_command(*q);
  seq.clear();
  return q + 1;
}

}  // namespace

void set_ansi_observer(ansi_observer observer, void* context) {
  ansi_observation = {observer, context};
}

void ansi_init() {
  ansi_state = {};
  for (sequence_memo& m : sequence_memos) m = {};
  ansi_state.saved_row = -1;
  ansi_state.saved_col = -1;
  ansi_state.fg = 7;
  ansi_state.bg = 0;
  refresh_attr();
}

void ansi_put(uint8_t b) {
  short_string& p = ansi_state.pending_seq;
  if (p.len == 0) [[likely]] {
    if (b != esc) [[likely]] {
      ansi_emit_char(b);
      return;
    }
  } else if (p.len >= csi_text.size() && p.len < longest_seq &&
             param_chars.contains(b)) {
    // A parameter character that leaves the sequence within its limit.
    p.data[p.len++] = static_cast<char>(b);
    return;
  }
  collect(b);
}

std::size_t ansi_write(std::span<const uint8_t> bytes) {
  const uint8_t* const begin = bytes.data();
  const uint8_t* const end = begin + bytes.size();
  const uint8_t* p = begin;
  block_colours colours;
  while (p < end) {
    // While no sequence is being collected (nothing below starts one):
    // characters, whole sequences and line ends at once.
    if (ansi_state.pending_seq.empty()) {
      for (const uint8_t* next; p < end; p = next) {
        next = run_block(p, end, colours);
        if (next == p) break;
      }
      if (p == end) break;
    }
    // Anything else, the collector's way.
    colours.store();
    const uint8_t* next = continue_sequence(p, end);
    bool bell = false;
    if (next == p) {
      bell = *p == 7;
      ansi_put(*p);
      ++next;
    }
    p = next;
    colours.load();
    // Only a bell calls the host: its delay takes keys in.
    if (bell) break;
  }
  return static_cast<std::size_t>(p - begin);
}
