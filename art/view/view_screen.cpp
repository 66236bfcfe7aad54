#include "art/view/view_screen.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

#include "art/view/view_layer.h"
#include "console/screen.h"

namespace {

// The menu bar's colours: black on light grey, keys in bright white.
constexpr int bar_ink = 0, bar_paper = 7, bar_key = 15;

void put_text(cell_layer& layer, int column, int row, std::string_view text,
              uint32_t fg, uint32_t bg, int last_column = screen_columns) {
  for (const char c : text) {
    if (column > last_column) return;
    layer.at(column++, row) = {static_cast<uint8_t>(c), fg, bg};
  }
}

void fill_row(cell_layer& layer, int row, int from, int to, uint8_t glyph,
              uint32_t fg, uint32_t bg) {
  for (int x = from; x <= to; ++x) layer.at(x, row) = {glyph, fg, bg};
}

// A double-lined box of width x height cells, its top-left at (x, y), in
// the menu bar's colours; its title on the top line.
void draw_box(cell_layer& layer, int x, int y, int width, int height,
              std::string_view title) {
  const uint32_t ink = text_rgb(bar_ink), paper = text_rgb(bar_paper);
  const int right = x + width - 1, bottom = y + height - 1;
  for (int row = y; row <= bottom; ++row) {
    const bool edge = row == y || row == bottom;
    fill_row(layer, row, x + 1, right - 1, edge ? 0xCD : ' ', ink, paper);
    layer.at(x, row) = {static_cast<uint16_t>(row == y        ? 0xC9
                                              : row == bottom ? 0xC8
                                                              : 0xBA),
                        ink, paper};
    layer.at(right, row) = {static_cast<uint16_t>(row == y        ? 0xBB
                                                  : row == bottom ? 0xBC
                                                                  : 0xBA),
                            ink, paper};
  }
  if (!title.empty()) {
    const int length = std::min(static_cast<int>(title.size()), width - 6);
    const int at = x + (width - length - 2) / 2;
    put_text(layer, at, y, " ", ink, paper);
    put_text(layer, at + 1, y,
             title.substr(0, static_cast<std::size_t>(length)),
             text_rgb(bar_key), paper);
    put_text(layer, at + 1 + length, y, " ", ink, paper);
  }
}

// Lines in a box in the middle of a screen of `rows` rows seen: as many
// as fit, each cut to fit.
template <typename Lines>
void draw_lines_box(cell_layer& layer, int rows, std::string_view title,
                    const Lines& lines) {
  int widest = static_cast<int>(title.size()) + 4;
  for (const auto& line : lines)
    widest = std::max(widest, static_cast<int>(std::string_view(line).size()));
  const int width = std::min(widest + 4, screen_columns);
  const int shown =
      std::clamp(static_cast<int>(std::size(lines)), 0, std::max(0, rows - 3));
  const int height = shown + 2;
  if (rows < 3) return;
  const int x = (screen_columns - width) / 2 + 1;
  const int y = std::max(1, (rows - 1 - height) / 2 + 1);
  draw_box(layer, x, y, width, height, title);
  int row = y + 1;
  for (const auto& line : lines) {
    if (row > y + shown) break;
    put_text(layer, x + 2, row++, line, text_rgb(bar_ink), text_rgb(bar_paper),
             x + width - 3);
  }
}

constexpr const char* help_lines[] = {
    "Up, Down           one row",
    "PgUp, PgDn, Space  a screen less one row",
    "Home, End          the top, the bottom",
    "Left, Right        8 columns across art wider than 80,",
    "                   else the file before, the file after",
    "n, p               the next, the previous file",
    "Tab, Shift+Tab     the next, the previous file",
    "mouse wheel        three rows",
    "a                  scroll on its own; + faster, - slower",
    "i                  the SAUCE record, how the file was drawn",
    "F1                 these keys",
    "Esc, q             end",
    "",
    "             any key goes back to the picture",
};

// Formats onto the n characters already in buf; returns the new length,
// never past the buffer's end.
[[gnu::format(printf, 4, 5)]] int append(char* buf, std::size_t size, int n,
                                         const char* format, ...) {
  std::va_list values;
  va_start(values, format);
  const int added = std::vsnprintf(buf + n, size - static_cast<std::size_t>(n),
                                   format, values);
  va_end(values);
  return std::min(n + std::max(added, 0), static_cast<int>(size) - 1);
}

}  // namespace

void draw_picture(cell_layer& layer, const picture_source& source,
                  const picture_place& at) {
  const picture& looks = source.looks();
  const int rows = source.rows();
  uint32_t colours[16];
  for (int c = 0; c < 16; ++c)
    colours[c] = layer_rgb(looks.palette[static_cast<std::size_t>(c)]);
  const auto colour = [&](uint16_t i) {
    return i < 16                     ? colours[i]
           : i < looks.palette.size() ? layer_rgb(looks.palette[i])
                                      : 0;
  };
  for (int y = 0; y < at.area; ++y) {
    const int r = at.top + y;
    layer_cell* out = layer.cells + y * screen_columns;
    if (r < 0 || r >= rows) {
      std::fill(out, out + screen_columns, layer_cell{' ', 0xAAAAAA, 0});
      if (r == rows && looks.cut) {
        char text[64];
        const int n = std::snprintf(
            text, sizeof text, "The picture is cut here, after %d rows.", rows);
        put_text(layer, (screen_columns - n) / 2 + 1, y + 1, text,
                 text_rgb(bar_paper), 0);
      }
      continue;
    }
    const picture_cell* row = source.row(r);
    for (int x = 0; x < screen_columns; ++x) {
      const int column = at.left + x;
      if (column >= looks.width) {
        out[x] = {' ', 0xAAAAAA, 0};
        continue;
      }
      const picture_cell& c = row[column];
      out[x] = {static_cast<uint16_t>(c.glyph() |
                                      (c.blinks() ? layer_cell::blink_bit : 0)),
                colour(c.fg), colour(c.bg)};
    }
  }
}

void draw_status(cell_layer& layer, int row, const view_status& s,
                 const picture_place& at) {
  const uint32_t ink = text_rgb(bar_ink), paper = text_rgb(bar_paper);
  // The right part first: it always shows whole.
  char right[96];
  int n = 0;
  if (s.pace > 0)
    n = append(right, sizeof right, n, "auto %d rows/s  ", s.pace);
  if (s.rows == 0)
    n = append(right, sizeof right, n, "rows 0 of 0");
  else
    n = append(right, sizeof right, n, "rows %d-%d of %d%s", at.top + 1,
               std::min(at.top + at.area, s.rows), s.rows, s.more ? "+" : "");
  if (s.width > screen_columns)
    n = append(right, sizeof right, n, "  columns %d-%d of %d", at.left + 1,
               std::min(at.left + screen_columns, s.width), s.width);
  n = std::min(n, screen_columns - 10);
  const int key_at = screen_columns - 8;  // " F1 help "
  const int right_at = key_at - n - 1;
  fill_row(layer, row, 1, screen_columns, ' ', ink, paper);
  put_text(layer, right_at, row,
           std::string_view(right, static_cast<std::size_t>(n)), ink, paper);
  put_text(layer, key_at + 1, row, "F1", text_rgb(bar_key), paper);
  put_text(layer, key_at + 3, row, " help", ink, paper);

  // The left part as far as it goes.
  const int last = right_at - 3;
  int x = 2;
  const auto left_text = [&](std::string_view t) {
    put_text(layer, x, row, t, ink, paper, last);
    x += static_cast<int>(t.size());
  };
  if (!s.message.empty()) {
    left_text(s.message);
  } else {
    left_text(s.name);
    if (!s.title.empty()) {
      left_text("  ");
      left_text(s.title);
    }
    if (!s.author.empty()) {
      left_text(" by ");
      left_text(s.author);
    }
  }
}

void draw_help(cell_layer& layer, int rows) {
  draw_lines_box(layer, rows, "qorart view: keys", help_lines);
}

void draw_info(cell_layer& layer, int rows, std::string_view title,
               const std::vector<std::string>& lines) {
  draw_lines_box(layer, rows, title, lines);
}

void blank_rows(cell_layer& layer, int from) {
  for (int row = std::max(from, 1); row <= max_screen_rows; ++row)
    fill_row(layer, row, 1, screen_columns, ' ', 0xAAAAAA, 0);
}
