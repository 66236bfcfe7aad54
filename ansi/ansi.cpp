#include "ansi/ansi.h"

#include <cstring>
#include <string_view>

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

// Drawn as it is when no sequence is being collected: neither ESC nor one
// of the control characters 7 to 13, which have actions of their own.
constexpr bool plain_char(uint8_t c) {
  return c != esc && static_cast<unsigned>(c - 7) > 6u;
}
// The others, by byte value.
constexpr struct not_plain_table {
  bool marks[256] = {};
  constexpr not_plain_table() {
    for (int c = 0; c < 256; ++c)
      marks[c] = !plain_char(static_cast<uint8_t>(c));
  }
} not_plain;

// Only ever called on paths that plain characters never take.
void tell(ansi_event event) {
  if (ansi_observation.observer) [[unlikely]]
    ansi_observation.observer(event, ansi_observation.context);
}

void refresh_attr() {
  ansi_state.current_attr = ansi_colour_attr(ansi_state.fg, ansi_state.bg);
}

void apply_modifiers() {
  ansi_state_record& s = ansi_state;
  if (s.bold) s.fg = static_cast<int16_t>(s.fg | 8);
  if (s.blink) s.fg = static_cast<int16_t>(s.fg | 16);
  if (s.reverse) {
    const int16_t t = s.fg;
    s.fg = s.bg;
    s.bg = t;
  }
  s.attr_dirty = false;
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

void reset_colours() {
  ansi_state_record& s = ansi_state;
  s.fg = 7;
  s.bg = 0;
  s.bold = s.blink = s.reverse = false;
}

// Colours and modifiers take effect at the next character output.
// One parameter of "m", 0-99.
void apply_colour_param(int n) {
  ansi_state_record& s = ansi_state;
  if (n >= 30 && n <= 47) {
    // 38 and 39 change no colour but count as colours all the same.
    if (n <= 37) s.fg = ansi_colour_number[n - 30];
    if (n >= 40) s.bg = ansi_colour_number[n - 40];
    s.attr_dirty = true;
    return;
  }
  switch (n) {
    case 0:
      reset_colours();
      break;
    case 1:
      s.bold = s.attr_dirty = true;
      break;
    case 5:
      s.blink = s.attr_dirty = true;
      break;
    case 7:
      s.reverse = s.attr_dirty = true;
      break;
  }
}

void select_graphic_rendition() {
  if (ansi_state.params.none) reset_colours();
  for (int16_t n; (n = ansi_next_param()) != -1;) apply_colour_param(n);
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

// A whole sequence at p (ESC "[", parameters, final character) before
// end, run at once, its parameters read as they come: the byte after it.
// nullptr when it is not there whole or is no plain command (a parameter
// of three digits, too many characters, a byte that gives it up): then
// the collector takes it a byte at a time.
const uint8_t* run_sequence(const uint8_t* p, const uint8_t* end) {
  if (end - p < 3 || p[1] != '[') return nullptr;
  const uint8_t* const first = p + csi_text.size();
  // The final character comes after 48 parameter characters at the most.
  const uint8_t* const last =
      end - first > static_cast<std::ptrdiff_t>(longest_params)
          ? first + longest_params + 1
          : end;
  uint8_t values[longest_params + 1];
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
    if (q == first) reset_colours();
    for (unsigned i = 0; i < count; ++i) apply_colour_param(values[i]);
    refresh_attr();
  } else {
    if (!final_chars.contains(final)) return nullptr;
    ansi_params& ps = ansi_state.params;
    std::memcpy(ps.value, values, count);
    ps.count = static_cast<uint8_t>(count);
    ps.next = 0;
    ps.none = q == first;
    ps.final_char = final;
    run_command(final);
  }
  return q + 1;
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

// A run of plain characters from p, up to end or the first byte that is
// not one, in the current colours: the byte after it.
const uint8_t* draw_plain(const uint8_t* p, const uint8_t* end) {
  if (ansi_state.attr_dirty) apply_modifiers();
  text_attr = ansi_state.current_attr;
  return p + write_cells({p, end}, not_plain.marks);
}

}  // namespace

void set_ansi_observer(ansi_observer observer, void* context) {
  ansi_observation = {observer, context};
}

void ansi_init() {
  ansi_state = {};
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
  while (p < end) {
    if (ansi_state.pending_seq.empty()) {
      if (plain_char(*p)) {
        p = draw_plain(p, end);
        continue;
      }
      if (*p == esc) {
        if (const uint8_t* next = run_sequence(p, end)) {
          p = next;
          continue;
        }
      }
    } else if (const uint8_t* next = continue_sequence(p, end); next != p) {
      p = next;
      continue;
    }
    const uint8_t b = *p++;
    ansi_put(b);
    // Only a bell calls the host: its delay takes keys in.
    if (b == 7) break;
  }
  return static_cast<std::size_t>(p - begin);
}
