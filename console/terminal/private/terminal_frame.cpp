#include "console/terminal/private/terminal_frame.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "console/cell_layer.h"
#include "console/cp437.h"
#include "console/pictures/colours.h"
#include "console/pictures/sgr.h"

namespace {

struct glyph_bytes {
  uint8_t length;
  char bytes[4];
};

// UTF-8 of every character's glyph, worked out once.
struct glyph_table {
  glyph_bytes g[256];
  glyph_table() {
    for (int c = 0; c < 256; ++c)
      g[c].length =
          static_cast<uint8_t>(cp437_utf8(static_cast<uint8_t>(c), g[c].bytes));
  }
};

const glyph_table& glyphs() {
  static const glyph_table table;
  return table;
}

char* put(char* p, const char* s) {
  while (*s) *p++ = *s++;
  return p;
}

int digit_count(unsigned v) {
  int n = 1;
  while (v >= 10) {
    v /= 10;
    ++n;
  }
  return n;
}

// Bytes of the cursor position sequence to 0-based (x, y).
int position_cost(int x, int y) {
  return x == 0 ? 3 + digit_count(y + 1)
                : 4 + digit_count(y + 1) + digit_count(x + 1);
}

char* put_position(char* p, int x, int y) {
  p = put(p, "\x1b[");
  p = put_decimal(p, static_cast<unsigned>(y + 1));
  if (x != 0) {
    *p++ = ';';
    p = put_decimal(p, static_cast<unsigned>(x + 1));
  }
  *p++ = 'H';
  return p;
}

// A cell as the frame compares it: glyph, blink, resolved colours.
constexpr uint64_t cell_key(uint8_t ch, uint64_t looks) {
  return ch | looks << 8;
}
// Blink in bit 0, foreground in bits 1-24, background in bits 25-48.
constexpr uint64_t looks_key(bool blink, uint32_t fg, uint32_t bg) {
  return uint64_t{blink} | uint64_t{fg} << 1 | uint64_t{bg} << 25;
}
constexpr uint32_t looks_fg(uint64_t k) { return (k >> 1) & 0xFFFFFF; }
constexpr uint32_t looks_bg(uint64_t k) { return (k >> 25) & 0xFFFFFF; }
constexpr bool looks_blink(uint64_t k) { return k & 1; }

// The name as the notice shows it: printable ASCII only, so that no byte
// of it can act on the terminal or throw the notice's width off.
std::size_t plain_name(std::string_view name, char* out, std::size_t room) {
  std::size_t n = 0;
  for (char c : name) {
    if (n == room) break;
    out[n++] = c >= 0x20 && c < 0x7F ? c : '?';
  }
  return n;
}

}  // namespace

std::size_t size_notice(char* out, int width, std::string_view program,
                        int columns, int rows, int rows_needed) {
  char name[32];
  const int name_length =
      static_cast<int>(plain_name(program, name, sizeof name));
  char have[24], need[24];
  std::snprintf(have, sizeof have, "%dx%d", columns, rows);
  std::snprintf(need, sizeof need, "%dx%d", screen_columns, rows_needed);
  // From the whole text down to the size needed alone, the first that fits.
  char form[max_size_notice + 1];
  const auto fits = [&](int length) { return length <= width; };
  int length = std::snprintf(
      form, sizeof form,
      "Terminal is %s; %.*s needs %s. Enlarge the window (or use --window).",
      have, name_length, name, need);
  if (!fits(length))
    length = std::snprintf(form, sizeof form,
                           "Terminal is %s; %.*s needs %s. Enlarge the window.",
                           have, name_length, name, need);
  if (!fits(length))
    length = std::snprintf(form, sizeof form,
                           "Enlarge the window to %s (is %s)", need, have);
  if (!fits(length))
    length =
        std::snprintf(form, sizeof form, "Enlarge to %s (is %s)", need, have);
  if (!fits(length))
    length = std::snprintf(form, sizeof form, "Needs %s (is %s)", need, have);
  if (!fits(length))
    length = std::snprintf(form, sizeof form, "Needs %s", need);
  if (!fits(length)) length = std::snprintf(form, sizeof form, "%s", need);
  length =
      std::clamp(length, 0, std::min(std::max(width, 0), int{sizeof form} - 1));
  std::memcpy(out, form, static_cast<std::size_t>(length));
  return static_cast<std::size_t>(length);
}

frame_renderer::frame_renderer(colour_depth depth, std::string_view program)
    : depth_(depth),
      program_length_(plain_name(program, program_, sizeof program_)),
      trial_(max_frame_bytes) {}

void frame_renderer::resize(int columns, int rows) {
  term_columns_ = std::max(columns, 0);
  term_rows_ = std::max(rows, 0);
  full_ = true;
}

// Gets the terminal cursor from where it stands to (x, y) of the row whose
// shown cells are shown_row, the cheapest way: a position, a return and
// line feeds, a move forward, or the skipped cells written again.
char* frame_renderer::move_cursor_to(char* p, int x, int y,
                                     const uint64_t* shown_row) const {
  const glyph_bytes* const glyph = glyphs().g;
  int best = position_cost(x, y);
  enum { by_position, by_return, by_forward, by_rewrite } how = by_position;
  if (x == 0 && cursor_y_ >= 0 && y >= cursor_y_ &&
      1 + (y - cursor_y_) < best) {
    best = 1 + (y - cursor_y_);
    how = by_return;
  }
  if (cursor_y_ == y && cursor_x_ >= 0 && x > cursor_x_) {
    const int gap = x - cursor_x_;
    const int forward = gap == 1 ? 3 : 3 + digit_count(gap);
    if (forward < best) {
      best = forward;
      how = by_forward;
    }
    // Cells in between were skipped as unchanged: writing them again is
    // cheaper than a move when they share the current colours.
    if (sgr_known_ && gap <= 8) {
      int rewrite = 0;
      for (int g = cursor_x_; g < x && rewrite < best; ++g) {
        if (shown_row[g] == unknown_cell || (shown_row[g] >> 8) != sgr_) {
          rewrite = best;
          break;
        }
        rewrite += glyph[shown_row[g] & 0xFF].length;
      }
      if (rewrite < best) how = by_rewrite;
    }
  }
  switch (how) {
    case by_position:
      return put_position(p, x, y);
    case by_return:
      *p++ = '\r';
      for (int i = cursor_y_; i < y; ++i) *p++ = '\n';
      return p;
    case by_forward:
      p = put(p, "\x1b[");
      if (x - cursor_x_ > 1)
        p = put_decimal(p, static_cast<unsigned>(x - cursor_x_));
      *p++ = 'C';
      return p;
    case by_rewrite:
      for (int g = cursor_x_; g < x; ++g) {
        const glyph_bytes& b = glyph[shown_row[g] & 0xFF];
        for (int i = 0; i < b.length; ++i) *p++ = b.bytes[i];
      }
      return p;
  }
  return p;
}

void frame_renderer::take_fewer_rows(bool on) {
  if (on == fewer_rows_) return;
  fewer_rows_ = on;
  full_ = true;
}

bool frame_renderer::too_small(int model_rows) const {
  return term_columns_ < screen_columns ||
         (term_rows_ < model_rows && !fewer_rows_);
}

int frame_renderer::rows_shown(int model_rows) const {
  return std::max(0, std::min(model_rows, too_small(model_rows) ? term_rows_ - 1
                                                                : term_rows_));
}

// The keys of the cells the terminal is to show, from the screen's cells.
void frame_renderer::take_cells(const console_state& model, int rows,
                                int columns) {
  uint32_t fg[16], bg[8];
  for (int c = 0; c < 16; ++c)
    fg[c] = resolve_text_colour(depth_, model.palette, c);
  for (int c = 0; c < 8; ++c) bg[c] = fg[c];
  for (int y = 0; y < rows; ++y) {
    const uint8_t* const row = model.cells + y * screen_columns * 2;
    uint64_t* const next = next_ + y * screen_columns;
    for (int x = 0; x < columns; ++x) {
      const uint8_t ch = row[2 * x], attr = row[2 * x + 1];
      next[x] = cell_key(
          ch, looks_key(attr & 0x80, fg[attr & 15], bg[(attr >> 4) & 7]));
    }
  }
}

// The same from a cell layer: glyphs past 255 as the first 256.
void frame_renderer::take_layer(const cell_layer& layer, int rows,
                                int columns) {
  for (int y = 0; y < rows; ++y) {
    const layer_cell* const row = layer.cells + y * screen_columns;
    uint64_t* const next = next_ + y * screen_columns;
    for (int x = 0; x < columns; ++x) {
      const layer_cell& c = row[x];
      next[x] = cell_key(
          static_cast<uint8_t>(c.code & 0xFF),
          looks_key(c.blinks(), layer_colour(c.fg), layer_colour(c.bg)));
    }
  }
}

uint32_t frame_renderer::layer_colour(uint32_t rgb) {
  rgb &= 0xFFFFFF;
  if (depth_ == colour_depth::truecolor) return rgb;
  resolved_colour& r = colours_[(rgb * 2654435761u) >> 24];
  const uint32_t key = rgb | 1u << 24;
  if (r.key != key) {
    r.key = key;
    r.value = resolve_colour(depth_, rgb8{static_cast<uint8_t>(rgb >> 16),
                                          static_cast<uint8_t>(rgb >> 8),
                                          static_cast<uint8_t>(rgb)});
  }
  return r.value;
}

// Writes the cells whose key differs from what the terminal shows.
char* frame_renderer::draw_changes(char* p, int rows, int columns) {
  const glyph_bytes* const glyph = glyphs().g;
  for (int y = 0; y < rows; ++y) {
    const uint64_t* const next = next_ + y * screen_columns;
    uint64_t* const shown = shown_ + y * screen_columns;
    for (int x = 0; x < columns; ++x) {
      const uint64_t key = next[x];
      if (shown[x] == key) continue;

      if (cursor_y_ != y || cursor_x_ != x) p = move_cursor_to(p, x, y, shown);

      const uint64_t looks = key >> 8;
      if (!sgr_known_ || looks != sgr_) {
        const cell_looks from = {looks_fg(sgr_), looks_bg(sgr_),
                                 looks_blink(sgr_)};
        p = put_sgr(p, depth_, sgr_known_ ? &from : nullptr,
                    {looks_fg(looks), looks_bg(looks), looks_blink(looks)});
        sgr_ = looks;
        sgr_known_ = true;
      }

      const glyph_bytes& b = glyph[key & 0xFF];
      for (int i = 0; i < b.length; ++i) *p++ = b.bytes[i];
      shown[x] = key;
      cursor_y_ = y;
      // Without autowrap the cursor stays in the last column; do not
      // count on which.
      cursor_x_ = x + 1 < term_columns_ ? x + 1 : -1;
    }
  }
  return p;
}

namespace {

uint64_t row_hash(const uint64_t* row, int columns) {
  uint64_t h = 0xcbf29ce484222325u;
  for (int x = 0; x < columns; ++x) h = (h ^ row[x]) * 0x100000001b3u;
  return h;
}

}  // namespace

// The longest run of rows the terminal shows elsewhere already, as one
// move of a scroll region; a shift of 0 when no row moved.
frame_renderer::row_move frame_renderer::moved_rows(int rows,
                                                    int columns) const {
  uint64_t next_hash[max_screen_rows], shown_hash[max_screen_rows];
  bool changed = false;
  for (int y = 0; y < rows; ++y) {
    next_hash[y] = row_hash(next_ + y * screen_columns, columns);
    shown_hash[y] = row_hash(shown_ + y * screen_columns, columns);
    changed = changed || next_hash[y] != shown_hash[y];
  }
  row_move best = {0, 0, 0};
  if (!changed) return best;
  const std::size_t row_bytes = static_cast<std::size_t>(columns) * 8;
  // Row y is to show what row y + shift shows.
  const auto same = [&](int y, int shift) {
    return next_hash[y] == shown_hash[y + shift] &&
           std::memcmp(next_ + y * screen_columns,
                       shown_ + (y + shift) * screen_columns, row_bytes) == 0;
  };
  int best_gain = 0;
  for (int shift = 1 - rows; shift < rows; ++shift) {
    if (shift == 0) continue;
    const int first = std::max(0, -shift), last = std::min(rows, rows - shift);
    int run = first, gain = 0;
    for (int y = first; y <= last; ++y) {
      if (y < last && same(y, shift)) {
        // A row that stays as it is gains nothing by the move.
        if (next_hash[y] != shown_hash[y]) ++gain;
        continue;
      }
      if (gain > best_gain) {
        best_gain = gain;
        // Rows run..y-1 come from run+shift..y-1+shift.
        best = shift > 0 ? row_move{run, y - 1 + shift, shift}
                         : row_move{run + shift, y - 1, shift};
      }
      run = y + 1;
      gain = 0;
    }
  }
  return best;
}

// Scrolls the rows of m on the terminal (a scroll region, then none) and
// moves what shown_ says of them; the rows it brings in are not known.
char* frame_renderer::scroll(char* p, const row_move& m) {
  p = put(p, "\x1b[");
  p = put_decimal(p, static_cast<unsigned>(m.top + 1));
  *p++ = ';';
  p = put_decimal(p, static_cast<unsigned>(m.bottom + 1));
  *p++ = 'r';
  const int n = m.shift > 0 ? m.shift : -m.shift;
  p = put(p, "\x1b[");
  if (n > 1) p = put_decimal(p, static_cast<unsigned>(n));
  *p++ = m.shift > 0 ? 'S' : 'T';
  p = put(p, "\x1b[r");
  const auto row = [&](int y) { return shown_ + y * screen_columns; };
  const std::size_t row_bytes = sizeof(uint64_t) * screen_columns;
  if (m.shift > 0) {
    for (int y = m.top; y + n <= m.bottom; ++y)
      std::memcpy(row(y), row(y + n), row_bytes);
    std::fill(row(m.bottom - n + 1), row(m.bottom + 1), unknown_cell);
  } else {
    for (int y = m.bottom; y - n >= m.top; --y)
      std::memcpy(row(y), row(y - n), row_bytes);
    std::fill(row(m.top), row(m.top + n), unknown_cell);
  }
  // Setting the region homes the cursor on most terminals; not on all.
  cursor_x_ = cursor_y_ = -1;
  return p;
}

// The changes drawn as they are, or after scrolling the rows that moved:
// whichever is fewer bytes.
char* frame_renderer::draw_moved(char* p, int rows, int columns) {
  const row_move m = moved_rows(rows, columns);
  if (m.shift == 0) return draw_changes(p, rows, columns);
  std::memcpy(before_, shown_, sizeof shown_);
  const pen start = {cursor_x_, cursor_y_, sgr_known_, sgr_};
  char* const plain_end = draw_changes(p, rows, columns);
  const pen plain = {cursor_x_, cursor_y_, sgr_known_, sgr_};
  // Either way the terminal ends up showing next_.
  std::memcpy(shown_, before_, sizeof shown_);
  cursor_x_ = start.x;
  cursor_y_ = start.y;
  sgr_known_ = start.sgr_known;
  sgr_ = start.sgr;
  char* const trial_end = draw_changes(scroll(trial_.data(), m), rows, columns);
  const std::size_t scrolled =
      static_cast<std::size_t>(trial_end - trial_.data());
  if (scrolled < static_cast<std::size_t>(plain_end - p)) {
    std::memcpy(p, trial_.data(), scrolled);
    return p + scrolled;
  }
  cursor_x_ = plain.x;
  cursor_y_ = plain.y;
  sgr_known_ = plain.sgr_known;
  sgr_ = plain.sgr;
  return plain_end;
}

std::size_t frame_renderer::render(const console_state& model, char* out) {
  char* p = out;
  const int rows = model.rows == max_screen_rows ? max_screen_rows : 25;
  if (rows != model_rows_) {
    model_rows_ = rows;
    full_ = true;  // a mode change clears the screen anyway
  }
  const bool small = too_small(rows);
  const int shown_rows = rows_shown(rows);
  const int shown_columns = std::min(screen_columns, term_columns_);

  p = put(p, "\x1b[?2026h");
  char* const body = p;
  const bool full = full_;
  if (full_) {
    full_ = false;
    p = put(p, "\x1b[0m\x1b[2J");
    std::fill(std::begin(shown_), std::end(shown_), unknown_cell);
    sgr_known_ = false;
    cursor_x_ = cursor_y_ = -1;
    cursor_visible_ = -1;
    if (small && term_rows_ > 0 && term_columns_ > 0) {
      // What to do, in the middle of the terminal's last line, where no
      // cell goes.
      char notice[max_size_notice];
      const std::size_t length = size_notice(
          notice, term_columns_, std::string_view(program_, program_length_),
          term_columns_, term_rows_, rows);
      p = put_position(p, (term_columns_ - static_cast<int>(length)) / 2,
                       term_rows_ - 1);
      p = put(p, "\x1b[7m");
      std::memcpy(p, notice, length);
      p += length;
      p = put(p, "\x1b[0m");
    }
  }

  if (model.layer)
    take_layer(*model.layer, shown_rows, shown_columns);
  else
    take_cells(model, shown_rows, shown_columns);
  p = full ? draw_changes(p, shown_rows, shown_columns)
           : draw_moved(p, shown_rows, shown_columns);

  // The cursor: hidden when its first scan line is after its last.
  const uint8_t shape = model.cursor_shape;
  const int cx = model.cur_x - 1, cy = model.cur_y - 1;
  const bool visible = (shape >> 4) <= (shape & 15) && cx >= 0 &&
                       cx < shown_columns && cy >= 0 && cy < shown_rows;
  if (visible) {
    if (cursor_x_ != cx || cursor_y_ != cy) {
      if (cx == 0 && cursor_y_ == cy) {
        *p++ = '\r';
      } else {
        p = put_position(p, cx, cy);
      }
      cursor_x_ = cx;
      cursor_y_ = cy;
    }
    if (cursor_visible_ != 1) {
      p = put(p, "\x1b[?25h\x1b[3 q");  // shown, as a blinking underline
      cursor_visible_ = 1;
    }
  } else if (cursor_visible_ != 0) {
    p = put(p, "\x1b[?25l");
    cursor_visible_ = 0;
  }

  if (p == body) return 0;
  p = put(p, "\x1b[?2026l");
  return static_cast<std::size_t>(p - out);
}
