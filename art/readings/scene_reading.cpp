#include "art/readings/scene_reading.h"

#include <algorithm>
#include <cstring>

namespace {

// The bytes that do something other than draw their glyph.
constexpr uint8_t tab = 9, line_feed = 10, carriage_return = 13,
                  end_of_text = 26, escape = 27, music_end = 14;

// Parameters hold at most this: larger values mean the same on any canvas.
constexpr int most_value = 99999;
// The cursor goes no further down: past any row a picture keeps.
constexpr int lowest_row = 1 << 24;

// ANSI colour numbers (0 black, 1 red, ...) to the PC's (0 black, 1 blue).
constexpr uint16_t pc_colour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// The xterm colours 16-255: a 6x6x6 cube, then 24 greys.
rgb8 xterm_colour(int n) {
  if (n >= 232) {
    const auto v = static_cast<uint8_t>(8 + 10 * (n - 232));
    return {v, v, v};
  }
  n -= 16;
  constexpr uint8_t level[6] = {0, 95, 135, 175, 215, 255};
  return {level[n / 36], level[n / 6 % 6], level[n % 6]};
}

uint8_t component(int v) { return static_cast<uint8_t>(std::clamp(v, 0, 255)); }

// The characters of a music string (BASIC's PLAY): notes, lengths, octaves,
// tempo, pauses, modes, and the numbers between them.
bool music_character(uint8_t b) {
  if (b >= '0' && b <= '9') return true;
  if (b >= 'a' && b <= 'z') b = static_cast<uint8_t>(b - 'a' + 'A');
  if (b >= 'A' && b <= 'G') return true;
  switch (b) {
    case 'L':
    case 'M':
    case 'N':
    case 'O':
    case 'P':
    case 'S':
    case 'T':
    case '#':
    case '+':
    case '-':
    case '.':
    case '<':
    case '>':
    case ' ':
      return true;
  }
  return false;
}

// The longest music string heard out before it is taken for text.
constexpr std::size_t most_music = 1024;
// The longest control string (a window title, a device control) read
// before the rest is taken for text again.
constexpr std::size_t most_control_string = 65536;
constexpr uint8_t bell = 7;

}  // namespace

scene_reader::scene_reader(packed_picture& p, const scene_options& o)
    : p_(p), width_(p.looks().width), ice_(o.ice) {}

bool scene_reader::feed(std::string_view bytes) {
  const auto* b = reinterpret_cast<const uint8_t*>(bytes.data());
  const auto* end = b + bytes.size();
  while (b < end && !ended_) {
    if (state_ == state::text) {
      // Runs of glyphs go straight into the row.
      if (*b >= 32 && *b != 127 && !pending_wrap_) {
        if (looks_changed_) looks();
        uint32_t* row = drawn_row(y_);
        while (b < end && *b >= 32 && *b != 127) {
          if (row) row[x_] = looks_ | *b;
          widest_ = std::max(widest_, x_ + 1);
          ++b;
          if (x_ == width_ - 1) {
            pending_wrap_ = wrap_;
            if (pending_wrap_) break;
          } else {
            ++x_;
          }
        }
        continue;
      }
      text_byte(*b++);
    } else if (state_ == state::music) {
      music_byte(*b++);
    } else if (state_ == state::control_string) {
      control_string_byte(*b++);
    } else {
      csi_byte(*b++);
    }
  }
  return !ended_;
}

void scene_reader::finish() {
  if (state_ == state::music) end_music(false);
  state_ = state::text;
}

uint32_t* scene_reader::drawn_row(int y) {
  if (y != cached_y_) {
    cached_row_ = p_.row_to_draw(y);
    cached_y_ = y;
  }
  return cached_row_;
}

void scene_reader::move_to(int x, int y) {
  x_ = std::clamp(x, 0, width_ - 1);
  y_ = std::clamp(y, 0, lowest_row);
  pending_wrap_ = false;
}

void scene_reader::put_glyph(uint8_t b) {
  if (pending_wrap_) move_to(0, y_ + 1);
  if (looks_changed_) looks();
  if (uint32_t* row = drawn_row(y_)) row[x_] = looks_ | b;
  widest_ = std::max(widest_, x_ + 1);
  if (x_ < width_ - 1)
    ++x_;
  else
    pending_wrap_ = wrap_;
}

void scene_reader::text_byte(uint8_t b) {
  switch (b) {
    case carriage_return:
      move_to(0, y_);
      return;
    case line_feed:
      move_to(0, y_ + 1);
      return;
    case tab:
      if (pending_wrap_) move_to(0, y_ + 1);
      move_to((x_ / 8 + 1) * 8, y_);
      return;
    case end_of_text:
      ended_ = true;
      return;
    case escape:
      state_ = state::escape;
      return;
  }
  put_glyph(b);
}

void scene_reader::csi_byte(uint8_t b) {
  if (state_ == state::escape) {
    if (b == '[') {
      state_ = state::csi;
      params_[0] = -1;
      colon_before_[0] = false;
      param_count_ = 1;
      private_ = intermediate_ = broken_ = false;
      return;
    }
    // Control strings are read to their end and ignored, as are other
    // escape sequences (an intermediate or two, then a final); an escape
    // before anything else is a glyph.
    if (b == ']' || b == 'P' || b == '_' || b == '^' || b == 'X') {
      state_ = state::control_string;
      string_length_ = 0;
      string_escape_ = false;
      return;
    }
    if (b >= 0x20 && b <= 0x2F) {
      state_ = state::escape_intermediate;
      return;
    }
    state_ = state::text;
    if (b >= 0x30 && b <= 0x7E) return;
    put_glyph(escape);
    text_byte(b);
    return;
  }
  if (state_ == state::escape_intermediate) {
    if (b >= 0x20 && b <= 0x2F) return;
    state_ = state::text;
    if (b >= 0x30 && b <= 0x7E) return;
    text_byte(b);
    return;
  }
  if (b >= '0' && b <= '9') {
    if (intermediate_) broken_ = true;
    int& v = params_[param_count_ - 1];
    v = std::min((v < 0 ? 0 : v) * 10 + (b - '0'), most_value);
  } else if (b == ';' || b == ':') {
    if (intermediate_) broken_ = true;
    if (param_count_ < most_params) {
      params_[param_count_] = -1;
      colon_before_[param_count_] = b == ':';
      ++param_count_;
    } else {
      // Parameters past the most are read into the last one and dropped.
      params_[param_count_ - 1] = -1;
    }
  } else if (b >= 0x3C && b <= 0x3F) {
    if (intermediate_) broken_ = true;
    private_ = true;
  } else if (b >= 0x20 && b <= 0x2F) {
    intermediate_ = true;
  } else if (b >= 0x40 && b <= 0x7E) {
    state_ = state::text;
    if (!broken_) run_csi(b);
  } else {
    // A byte that cannot be in a sequence ends it unfinished, and is read
    // as it would be outside one.
    state_ = state::text;
    text_byte(b);
  }
}

int scene_reader::param(int i, int otherwise) const {
  return i < param_count_ && params_[i] >= 0 ? params_[i] : otherwise;
}

int scene_reader::count(int i) const { return std::max(param(i, 1), 1); }

void scene_reader::run_csi(uint8_t final_byte) {
  if (intermediate_) return;
  if (private_) {
    if (final_byte == 'h' || final_byte == 'l') set_modes(final_byte == 'h');
    return;
  }
  // After a glyph in the last column the cursor is, as on the PC, at the
  // start of the row below for everything but CR and LF: moves start from
  // there, erases act there (and leave the wrap pending for a CR LF).
  if (pending_wrap_ && std::strchr("ABCDEFGdHfsu", final_byte))
    move_to(0, y_ + 1);
  const int ex = pending_wrap_ ? 0 : x_, ey = pending_wrap_ ? y_ + 1 : y_;
  switch (final_byte) {
    case 'A':
      move_to(x_, y_ - count(0));
      break;
    case 'B':
      move_to(x_, y_ + count(0));
      break;
    case 'C':
      move_to(x_ + count(0), y_);
      break;
    case 'D':
      move_to(x_ - count(0), y_);
      break;
    case 'E':
      move_to(0, y_ + count(0));
      break;
    case 'F':
      move_to(0, y_ - count(0));
      break;
    case 'G':
      move_to(count(0) - 1, y_);
      break;
    case 'd':
      move_to(x_, count(0) - 1);
      break;
    case 'H':
    case 'f':
      move_to(count(1) - 1, count(0) - 1);
      break;
    case 's':
      saved_x_ = x_;
      saved_y_ = y_;
      break;
    case 'u':
      move_to(saved_x_, saved_y_);
      break;
    case 'J':
      switch (param(0, 0)) {
        case 0:
          erase(ey, ex, width_);
          erase_rows(ey + 1, p_.end_row());
          break;
        case 1:
          erase_rows(p_.first_row(), ey);
          erase(ey, 0, ex + 1);
          break;
        case 2:
          // On black the canvas is as it was at the start; in a colour
          // every row it has takes the colour.
          if (fill() >> packed_background_shift == 0)
            p_.delete_rows(p_.first_row(), p_.end_row() - p_.first_row());
          else
            erase_rows(p_.first_row(), p_.end_row());
          cached_y_ = -1;
          move_to(0, 0);
          break;
      }
      break;
    case 'K':
      switch (param(0, 0)) {
        case 0:
          erase(ey, ex, width_);
          break;
        case 1:
          erase(ey, 0, ex + 1);
          break;
        case 2:
          erase(ey, 0, width_);
          break;
      }
      break;
    case 'X':
      erase(ey, ex, std::min(width_, ex + count(0)));
      break;
    case '@':
      shift_cells(ex, ey, count(0), true);
      break;
    case 'P':
      shift_cells(ex, ey, count(0), false);
      break;
    case 'L':
      p_.insert_rows(ey, count(0), fill());
      cached_y_ = -1;
      break;
    case 'M':
    case 'N':
      // ANSI music, when a music string ending in byte 14 follows the
      // sequence alone; otherwise ESC[M deletes a line.
      if (param_count_ == 1 && params_[0] < 0) {
        state_ = state::music;
        music_.clear();
        music_deletes_line_ = final_byte == 'M';
      } else if (final_byte == 'M') {
        p_.delete_rows(ey, count(0));
        cached_y_ = -1;
      }
      break;
    case 'm':
      graphic_rendition();
      break;
    case 't': {
      // 24-bit colour as PabloDraw writes it: 0 background, 1 foreground.
      const int which = param(0, -1);
      if (which != 0 && which != 1) break;
      colour& c = which == 1 ? fg_ : bg_;
      c = {true,
           0,
           {component(param(1, 0)), component(param(2, 0)),
            component(param(3, 0))}};
      looks_changed_ = true;
      break;
    }
    case 'h':
    case 'l':
      set_modes(final_byte == 'h');
      break;
  }
}

void scene_reader::set_modes(bool on) {
  for (int i = 0; i < param_count_; ++i) {
    if (params_[i] == 7) {
      wrap_ = on;
      if (!on) pending_wrap_ = false;
    } else if (params_[i] == 33 && private_) {
      ice_ = on;
      looks_changed_ = true;
    }
  }
}

void scene_reader::graphic_rendition() {
  for (int i = 0; i < param_count_; ++i) {
    const int n = params_[i] < 0 ? 0 : params_[i];
    if (n == 38 || n == 48) {
      // 38;5;N, 38;2;R;G;B, and the same with colons (38:2::R:G:B with
      // its colour space).
      colour& c = n == 38 ? fg_ : bg_;
      const int kind = param(i + 1, -1);
      const bool colons = i + 1 < param_count_ && colon_before_[i + 1];
      if (kind == 5 && i + 2 < param_count_) {
        const int v = std::min(param(i + 2, 0), 255);
        c = v < 16 ? colour{false,
                            static_cast<uint16_t>(pc_colour[v & 7] | (v & 8)),
                            {}}
                   : colour{true, 0, xterm_colour(v)};
        i += 2;
      } else if (kind == 2) {
        int at = i + 2;
        // With colons, a fourth value after 2 is the colour space's.
        if (colons && at + 3 < param_count_ && colon_before_[at + 3]) ++at;
        if (at + 2 < param_count_)
          c = {true,
               0,
               {component(param(at, 0)), component(param(at + 1, 0)),
                component(param(at + 2, 0))}};
        i = std::min(at + 2, param_count_ - 1);
      } else {
        // Nothing that makes a colour follows: the rest is not read.
        break;
      }
    } else if (n == 0) {
      fg_ = {false, 7, {}};
      bg_ = {};
      bold_ = blink_ = reverse_ = conceal_ = false;
    } else if (n == 1) {
      bold_ = true;
    } else if (n == 2 || n == 21 || n == 22) {
      bold_ = false;
    } else if (n == 5 || n == 6) {
      blink_ = true;
    } else if (n == 25) {
      blink_ = false;
    } else if (n == 7) {
      reverse_ = true;
    } else if (n == 27) {
      reverse_ = false;
    } else if (n == 8) {
      conceal_ = true;
    } else if (n == 28) {
      conceal_ = false;
    } else if (n >= 30 && n <= 37) {
      fg_ = {false, pc_colour[n - 30], {}};
    } else if (n == 39) {
      fg_ = {false, 7, {}};
    } else if (n >= 40 && n <= 47) {
      bg_ = {false, pc_colour[n - 40], {}};
    } else if (n == 49) {
      bg_ = {};
    } else if (n >= 90 && n <= 97) {
      fg_ = {false, static_cast<uint16_t>(pc_colour[n - 90] | 8), {}};
    } else if (n >= 100 && n <= 107) {
      bg_ = {false, static_cast<uint16_t>(pc_colour[n - 100] | 8), {}};
    }
  }
  looks_changed_ = true;
}

uint32_t scene_reader::looks() {
  // Bold brightens a text colour, and so does blink a background with iCE
  // colours; reversed, the colours change places and the brightness stays
  // where it was, as on the PC.
  uint16_t fg = fg_.rgb ? p_.colour(fg_.value) : fg_.index;
  uint16_t bg = bg_.rgb ? p_.colour(bg_.value) : bg_.index;
  if (!fg_.rgb && bold_) fg |= 8;
  if (!bg_.rgb && blink_ && ice_) bg |= 8;
  if (reverse_) {
    if (fg < 16 && bg < 16) {
      const uint16_t f = fg;
      fg = static_cast<uint16_t>((bg & 7) | (f & 8));
      bg = static_cast<uint16_t>((f & 7) | (bg & 8));
    } else {
      std::swap(fg, bg);
    }
  }
  if (conceal_) fg = bg;
  looks_ = pack_cell(
      {static_cast<uint16_t>(blink_ && !ice_ ? picture_cell::blink_bit : 0), fg,
       bg});
  looks_changed_ = false;
  return looks_;
}

uint32_t scene_reader::fill() {
  if (looks_changed_) looks();
  return (looks_ & ~packed_glyph_bits) | ' ';
}

void scene_reader::erase(int y, int from, int to) {
  if (from >= to) return;
  const uint32_t f = fill();
  // Rows below the canvas grow it only when the erase shows: on black it
  // leaves them as blank as rows that were never drawn.
  if (y >= p_.end_row() && (f >> packed_background_shift) == 0) return;
  if (uint32_t* row = drawn_row(y)) std::fill(row + from, row + to, f);
}

void scene_reader::erase_rows(int from, int to) {
  for (int y = std::max(from, p_.first_row()); y < to; ++y) erase(y, 0, width_);
}

void scene_reader::shift_cells(int x, int y, int n, bool insert) {
  const uint32_t f = fill();
  if (y >= p_.end_row() && (f >> packed_background_shift) == 0) return;
  uint32_t* row = drawn_row(y);
  if (!row) return;
  n = std::min(n, width_ - x);
  if (insert) {
    std::copy_backward(row + x, row + width_ - n, row + width_);
    std::fill(row + x, row + x + n, f);
  } else {
    std::copy(row + x + n, row + width_, row + x);
    std::fill(row + width_ - n, row + width_, f);
  }
}

void scene_reader::control_string_byte(uint8_t b) {
  if (b == end_of_text) {
    ended_ = true;
    return;
  }
  const bool ends = b == bell || (string_escape_ && b == '\\');
  string_escape_ = b == escape;
  if (ends || ++string_length_ == most_control_string) state_ = state::text;
}

void scene_reader::music_byte(uint8_t b) {
  if (b == music_end) return end_music(true);
  if (!music_character(b) || music_.size() == most_music) {
    music_ += static_cast<char>(b);
    return end_music(false);
  }
  music_ += static_cast<char>(b);
}

void scene_reader::end_music(bool heard) {
  state_ = state::text;
  if (heard) return;
  if (music_deletes_line_) {
    p_.delete_rows(y_, 1);
    cached_y_ = -1;
  }
  const std::string rest = std::move(music_);
  music_.clear();
  feed(rest);
}

void read_scene(std::string_view bytes, const scene_options& o,
                packed_picture& p) {
  scene_reader r(p, o);
  r.feed(bytes);
  r.finish();
}
