// Frames played into an emulated terminal: after every frame the terminal
// must show exactly the model (glyphs, resolved colours, blink, cursor),
// whatever changed and however the frame got the cursor around.
#include <gtest/gtest.h>
#include <vterm.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "console/cell_layer.h"
#include "console/cp437.h"
#include "console/screen.h"
#include "console/terminal/private/colour_query.h"
#include "console/terminal/private/terminal_frame.h"

namespace {

// Drives a frame_renderer with seeded random changes to a console_state, feeds the bytes it
// returns to libvterm and compares the resulting cells with ones computed straight from the model.
// The class here owns the libvterm instance, wanted() gives the expected look of a cell and
// difference() reports the first mismatch. Terminal and renderer must be given the same size
// before the next frame. Neither is restarted between steps, so each frame builds on what the
// earlier ones left. The last test sends the colour query through the same class and parses what
// libvterm answers.
class emulated_terminal {
 public:
  emulated_terminal(int columns, int rows) : vt_(vterm_new(rows, columns)) {
    vterm_set_utf8(vt_, 1);
    screen_ = vterm_obtain_screen(vt_);
    // The lambda captures nothing so that it converts to the C function pointer libvterm expects;
    // the object comes back through the user pointer instead.
    callbacks_.settermprop = [](VTermProp prop, VTermValue* v, void* self) {
      if (prop == VTERM_PROP_CURSORVISIBLE)
        static_cast<emulated_terminal*>(self)->cursor_visible = v->boolean;
      return 1;
    };
    // libvterm keeps both pointers rather than copying the table, so callbacks_ is a member and
    // the object must stay at its address. Registering before the reset lets the reset's own
    // property changes reach cursor_visible.
    vterm_screen_set_callbacks(screen_, &callbacks_, this);
    vterm_screen_reset(screen_, 1);
  }
  // Frees the screen and state layers too, as they belong to the VTerm; screen_ needs no release
  // of its own.
  ~emulated_terminal() { vterm_free(vt_); }

  void resize(int columns, int rows) { vterm_set_size(vt_, rows, columns); }
  // What the terminal sends back (answers to queries) from now on.
  void keep_answers(std::string& to) {
    // Only the address of the string is stored, so it must outlive every later write() that can
    // provoke an answer.
    vterm_output_set_callback(
        vt_,
        [](const char* s, size_t n, void* out) {
          static_cast<std::string*>(out)->append(s, n);
        },
        &to);
  }
  void write(const std::string& bytes) {
    // Parsing is synchronous: cells, cursor_visible and any answers are up to date when this
    // returns.
    vterm_input_write(vt_, bytes.data(), bytes.size());
  }
  VTermScreenCell cell(int x, int y) const {
    VTermScreenCell c;
    // VTermPos is row first, hence y before x. The position must lie inside the current size,
    // since the result of the call is not checked and c has no initial value.
    vterm_screen_get_cell(screen_, VTermPos{y, x}, &c);
    return c;
  }
  std::string row_text(int y, int columns) const {
    std::string s;
    for (int x = 0; x < columns; ++x) {
      const uint32_t ch = cell(x, y).chars[0];
      // Exactly one character per column, with empty and non-ASCII cells as spaces, so an index
      // into the string is a column.
      s += ch >= 0x20 && ch < 0x7F ? static_cast<char>(ch) : ' ';
    }
    return s;
  }
  VTermPos cursor() const {
    VTermPos p;
    vterm_state_get_cursorpos(vterm_obtain_state(vt_), &p);
    return p;
  }
  bool cursor_visible = true;

 private:
  VTerm* vt_;
  VTermScreen* screen_;
  VTermScreenCallbacks callbacks_ = {};
};

uint32_t shown_colour(colour_depth depth, const VTermColor& c) {
  if (depth == colour_depth::truecolor) {
    // A colour of the wrong kind becomes a value that no 24-bit colour or palette index can equal,
    // so the comparison in difference() fails instead of matching by chance.
    if (!VTERM_COLOR_IS_RGB(&c)) return 0xFFFFFFFF;
    return static_cast<uint32_t>(c.rgb.red << 16 | c.rgb.green << 8 |
                                 c.rgb.blue);
  }
  if (!VTERM_COLOR_IS_INDEXED(&c)) return 0xFFFFFFFF;
  return c.indexed.idx;
}

// How a cell of the model should look on the terminal.
struct wanted_cell {
  uint8_t glyph;  // code page 437
  uint32_t fg, bg;
  bool blink;
};

wanted_cell wanted(const console_state& m, colour_depth depth, int x, int y) {
  // A layer, when set, replaces the character cells completely; the palette is not consulted for
  // it.
  if (m.layer) {
    const layer_cell& c = m.layer->cells[y * 80 + x];
    const auto colour = [&](uint32_t v) {
      return resolve_colour(
          depth, rgb8{static_cast<uint8_t>(v >> 16),
                      static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v)});
    };
    // Glyphs past 255 as the first 256.
    return {static_cast<uint8_t>(c.glyph() & 0xFF), colour(c.fg), colour(c.bg),
            c.blinks()};
  }
  // Two bytes a cell, glyph then attribute: low four bits foreground, next three background, top
  // bit blink. 0x9E gives foreground 14, background 1, blinking.
  const uint8_t attr = m.cells[(y * 80 + x) * 2 + 1];
  return {m.cells[(y * 80 + x) * 2],
          resolve_text_colour(depth, m.palette, attr & 15),
          resolve_text_colour(depth, m.palette, attr >> 4 & 7),
          (attr & 0x80) != 0};
}

// Compares what the terminal shows with the model; returns the first
// difference, "" when none. With fewer_rows the program takes a terminal
// with fewer rows as it is.
std::string difference(const emulated_terminal& t, const console_state& m,
                       colour_depth depth, int columns, int rows,
                       bool fewer_rows = false) {
  // Too few columns brings the notice even with fewer_rows; that flag excuses only missing rows.
  const bool small = columns < 80 || (rows < m.rows && !fewer_rows);
  // The notice takes the last row, which is left out of the cell comparison: a 25-row model in
  // 80x24 has 23 rows compared, while 80x18 with fewer_rows has all 18. The max keeps a terminal
  // of no rows from giving -1.
  const int shown_rows = std::max(0, std::min(m.rows, small ? rows - 1 : rows));
  const int shown_columns = std::min(80, columns);
  std::ostringstream why;
  for (int y = 0; y < shown_rows; ++y)
    for (int x = 0; x < shown_columns; ++x) {
      const wanted_cell w = wanted(m, depth, x, y);
      const VTermScreenCell c = t.cell(x, y);
      // libvterm reports a cell never written, or erased, as 0; it looks the same as a space.
      const uint32_t glyph = c.chars[0] ? c.chars[0] : ' ';
      if (glyph != cp437_to_unicode(w.glyph))
        why << "glyph " << glyph << " for " << int{w.glyph};
      else if (shown_colour(depth, c.fg) != w.fg)
        why << "foreground " << shown_colour(depth, c.fg);
      else if (shown_colour(depth, c.bg) != w.bg)
        why << "background " << shown_colour(depth, c.bg);
      else if (c.attrs.blink != w.blink)
        why << "blink";
      if (!why.str().empty()) {
        why << " at " << x + 1 << "," << y + 1;
        return why.str();
      }
    }
  if (small && rows > 0) {
    // The notice alone on the last row, in its middle.
    char notice[max_size_notice];
    const std::size_t n =
        size_notice(notice, columns, "the program", columns, rows, m.rows);
    std::string wanted(static_cast<std::size_t>(columns), ' ');
    // The division rounds down, so an odd remainder puts the extra space on the right: 30
    // characters in 79 columns start after 24 spaces and leave 25. The subtraction is unsigned and
    // needs n to be at most columns.
    wanted.replace((static_cast<std::size_t>(columns) - n) / 2, n, notice, n);
    const std::string last = t.row_text(rows - 1, columns);
    if (last != wanted) return "notice: " + last;
  }
  // A start line below the end line hides the cursor: 0x70 has 7 > 0 and is hidden, 0x67 has 6 <=
  // 7 and shows. A cursor outside the compared area must be hidden as well.
  const bool hidden = (m.cursor_shape >> 4) > (m.cursor_shape & 15) ||
                      m.cur_x > shown_columns || m.cur_y > shown_rows;
  if (t.cursor_visible == hidden) return "cursor visibility";
  // The model counts from 1 and libvterm from 0. A hidden cursor may be anywhere, so its place is
  // not compared.
  if (!hidden &&
      (t.cursor().col != m.cur_x - 1 || t.cursor().row != m.cur_y - 1))
    return "cursor at " + std::to_string(t.cursor().col + 1) + "," +
           std::to_string(t.cursor().row + 1);
  return "";
}

// A linear congruential generator modulo 2^32, so a fixed seed replays the same draws. The low
// bits of such a generator repeat after short periods, hence the shift by 8; results stay below
// 2^24 and n must not be 0.
struct random_source {
  uint32_t seed;
  uint32_t next(uint32_t n) {
    seed = seed * 1664525 + 1013904223;
    return (seed >> 8) % n;
  }
};

// Rows of a screen of `rows` rows of `row_size` elements moved as a scroll
// or a pager moves them: a random run of rows up or down by one to three,
// the rows they leave refilled by fill(row).
template <typename T, typename Fill>
void move_rows(random_source& r, T* cells, int rows, int row_size, Fill fill) {
  const int top = static_cast<int>(r.next(static_cast<uint32_t>(rows)));
  // Inclusive, between top and the last row.
  const int bottom =
      top + static_cast<int>(r.next(static_cast<uint32_t>(rows - top)));
  const int n = 1 + static_cast<int>(r.next(3));
  // At least one row must survive the move; this also keeps the unsigned size below from wrapping.
  if (bottom - top < n) return;
  T* const first = cells + top * row_size;
  const std::size_t kept = static_cast<std::size_t>(bottom - top + 1 - n) *
                           static_cast<std::size_t>(row_size);
  if (r.next(2)) {
    // Source and destination overlap, so memmove is needed, and T must be trivially copyable. With
    // top 5, bottom 10 and n 2, rows 7 to 10 land on 5 to 8, and 9 and 10 are refilled.
    std::memmove(first, first + n * row_size, kept * sizeof(T));
    for (int y = bottom - n + 1; y <= bottom; ++y) fill(y);
  } else {
    // The same numbers downwards: rows 5 to 8 land on 7 to 10, and 5 and 6 are refilled.
    std::memmove(first + n * row_size, first, kept * sizeof(T));
    for (int y = top; y < top + n; ++y) fill(y);
  }
}

}  // namespace

// GoogleTest finds this by argument-dependent lookup when it prints a parameter, which does not
// look into the unnamed namespace; that is why the namespace is closed around it.
void PrintTo(colour_depth d, std::ostream* os) {
  *os << (d == colour_depth::truecolor    ? "truecolor"
          : d == colour_depth::indexed256 ? "256 colours"
                                          : "16 colours");
}

namespace {

class EmulatedTerminal : public testing::TestWithParam<colour_depth> {};

TEST_P(EmulatedTerminal, ShowsTheModelAfterEveryFrame) {
  const colour_depth depth = GetParam();
  // Fixed but different for each depth, so a failing step number can be reproduced.
  random_source r{static_cast<uint32_t>(depth) * 7919 + 17};
  reset_console();
  // A copy: the steps change m and leave the global console alone.
  console_state m = console;
  auto renderer = std::make_unique<frame_renderer>(depth);
  std::vector<char> out(frame_renderer::max_frame_bytes);
  int columns = 80, rows = 25;
  emulated_terminal t(columns, rows);
  renderer->resize(columns, rows);

  for (int step = 0; step < 600; ++step) {
    switch (r.next(12)) {
      case 0:
      case 1:
      case 2: {  // a run of cells, as text or art draws them
        // Drawn from all 50 rows even while the model shows 25, so the lower half holds fresh
        // content when the row count switches.
        int at = static_cast<int>(r.next(80 * 50));
        const int length = static_cast<int>(r.next(120));
        const uint8_t attr = static_cast<uint8_t>(r.next(256));
        for (int i = 0; i < length && at < 80 * 50; ++i, ++at) {
          m.cells[2 * at] = static_cast<uint8_t>(r.next(256));
          m.cells[2 * at + 1] =
              r.next(4) ? attr : static_cast<uint8_t>(r.next(256));
        }
        break;
      }
      case 3:  // scattered single cells
        for (int i = 0; i < 20; ++i) {
          const uint32_t at = r.next(80 * 50);
          m.cells[2 * at] = static_cast<uint8_t>(r.next(256));
        }
        break;
      case 4: {  // a fade step or a register set by hand
        const int reg = text_colour_register[r.next(16)];
        // Palette components are kept to six bits, 0 to 63.
        for (int k = 0; k < 3; ++k)
          m.palette[reg][k] = static_cast<uint8_t>(r.next(64));
        break;
      }
      case 5:
        m.cur_x = 1 + static_cast<int>(r.next(80));
        m.cur_y = 1 + static_cast<int>(r.next(static_cast<uint32_t>(m.rows)));
        m.cursor_shape = r.next(3) ? 0x67 : 0x70;
        break;
      case 6:
        if (r.next(8) == 0) {
          m.rows = m.rows == 25 ? 50 : 25;
          // Going from 50 rows to 25 could leave the cursor below the model's last row.
          m.cur_y = std::min(m.cur_y, m.rows);
        }
        break;
      case 7:
        if (r.next(6) == 0) {
          const int sizes[][2] = {{80, 25}, {80, 50}, {100, 60}, {60, 20},
                                  {79, 25}, {80, 24}, {120, 30}, {20, 5}};
          const auto& s = sizes[r.next(8)];
          columns = s[0];
          rows = s[1];
          t.resize(columns, rows);
          renderer->resize(columns, rows);
        }
        break;
      case 8:
      case 9:
        // Elements are bytes here, so a row is 80 cells of two, 160.
        move_rows(r, m.cells, m.rows, 160, [&](int y) {
          const uint8_t attr = static_cast<uint8_t>(r.next(256));
          for (int x = 0; x < 80; ++x) {
            m.cells[(y * 80 + x) * 2] = static_cast<uint8_t>(r.next(256));
            m.cells[(y * 80 + x) * 2 + 1] = attr;
          }
        });
        break;
      default:  // nothing changes
        break;
    }
    const std::size_t n = renderer->render(m, out.data());
    t.write(std::string(out.data(), n));
    const std::string d = difference(t, m, depth, columns, rows);
    ASSERT_EQ(d, "") << "step " << step << ", terminal " << columns << "x"
                     << rows << ", model rows " << m.rows;
    // The model is unchanged since the frame just played, so a second render must produce no
    // bytes. Nothing from it is written to the terminal.
    ASSERT_EQ(renderer->render(m, out.data()), 0u) << "step " << step;
  }
}

// A cell layer in place of the cells: glyphs of up to 511 and 24-bit
// colours, rows moving as a picture scrolls, on terminals that show all
// its rows or fewer.
TEST_P(EmulatedTerminal, ShowsACellLayerAfterEveryFrame) {
  const colour_depth depth = GetParam();
  random_source r{static_cast<uint32_t>(depth) * 104729 + 5};
  reset_console();
  console_state m = console;
  auto layer = std::make_unique<cell_layer>();
  // The model only points at the layer; the unique_ptr keeps it alive for the whole test.
  m.layer = layer.get();
  m.cursor_shape = cursor_hidden;
  // Colours a picture shares among many cells, and some of its own.
  const auto colour = [&] {
    // Two draws in three pick one of twelve greys, from 0 to 11 * 0x151515 = 0xE7E7E7, where no
    // byte carries into the next; the rest range over all 24 bits.
    return r.next(3) ? r.next(12) * 0x151515u : r.next(1u << 24);
  };
  const auto random_cell = [&] {
    return layer_cell{
        static_cast<uint16_t>(r.next(512) |
                              (r.next(8) ? 0 : layer_cell::blink_bit)),
        colour(), colour()};
  };
  for (layer_cell& c : layer->cells) c = random_cell();
  auto renderer = std::make_unique<frame_renderer>(depth);
  std::vector<char> out(frame_renderer::max_frame_bytes);
  int columns = 80, rows = 25;
  bool fewer = false;
  emulated_terminal t(columns, rows);
  renderer->resize(columns, rows);

  for (int step = 0; step < 400; ++step) {
    switch (r.next(8)) {
      case 0:
      case 1:
      case 2:
        // Elements are whole layer cells, so a row is 80 of them and not 160 as for the byte
        // cells.
        move_rows(r, layer->cells, m.rows, 80, [&](int y) {
          for (int x = 0; x < 80; ++x) layer->cells[y * 80 + x] = random_cell();
        });
        break;
      case 3: {
        int at = static_cast<int>(r.next(80 * 50));
        for (int i = static_cast<int>(r.next(100)); i > 0 && at < 80 * 50; --i)
          layer->cells[at++] = random_cell();
        break;
      }
      case 4:
        if (r.next(5) == 0) {
          // 80x18 and 90x7 are wide enough but short, so they show either the notice or the top
          // rows depending on fewer; 60x20 gets the notice either way.
          const int sizes[][2] = {{80, 25}, {80, 18}, {100, 60},
                                  {60, 20}, {80, 51}, {90, 7}};
          const auto& s = sizes[r.next(6)];
          columns = s[0];
          rows = s[1];
          t.resize(columns, rows);
          renderer->resize(columns, rows);
        }
        break;
      case 5:
        if (r.next(6) == 0) {
          // The flag goes both to the renderer and, through difference(), to the expectation; the
          // two must change together.
          fewer = !fewer;
          renderer->take_fewer_rows(fewer);
        }
        if (r.next(10) == 0) m.rows = m.rows == 25 ? 50 : 25;
        break;
      default:
        break;
    }
    const std::size_t n = renderer->render(m, out.data());
    t.write(std::string(out.data(), n));
    const std::string d = difference(t, m, depth, columns, rows, fewer);
    ASSERT_EQ(d, "") << "step " << step << ", terminal " << columns << "x"
                     << rows << ", model rows " << m.rows;
    ASSERT_EQ(renderer->render(m, out.data()), 0u) << "step " << step;
  }
}

INSTANTIATE_TEST_SUITE_P(Depths, EmulatedTerminal,
                         testing::Values(colour_depth::truecolor,
                                         colour_depth::indexed256,
                                         colour_depth::basic16),
                         [](const testing::TestParamInfo<colour_depth>& p) {
                           // The result becomes part of the test name, where GoogleTest accepts
                           // only letters, digits and underscores, so the texts of PrintTo, with
                           // their spaces, would not do.
                           switch (p.param) {
                             case colour_depth::truecolor:
                               return std::string("Truecolor");
                             case colour_depth::indexed256:
                               return std::string("Indexed256");
                             case colour_depth::basic16:
                               break;
                           }
                           return std::string("Basic16");
                         });

// The colour query played into libvterm: it takes 24-bit colour and says
// so, answers the device attributes, leaves nothing on its screen, and
// draws what follows in the attributes it had.
TEST(EmulatedTerminalColours, AnswersTheQueryAndShowsNothingOfIt) {
  emulated_terminal t(80, 25);
  std::string answers;
  // Must precede the write, as answers are produced while the query is being parsed.
  t.keep_answers(answers);
  t.write(colour_query_bytes);
  const colour_answers a = read_colour_answers(answers);
  EXPECT_TRUE(a.complete) << answers;
  EXPECT_TRUE(a.direct_colour) << answers;
  // Starts from the 16-colour depth, so truecolor can only come from the answers.
  EXPECT_EQ(choose_colours(colour_depth::basic16, a, 8).depth,
            colour_depth::truecolor);
  for (int y = 0; y < 25; ++y)
    EXPECT_EQ(t.row_text(y, 80), std::string(80, ' ')) << "row " << y;
  EXPECT_EQ(t.cursor().row, 0);
  EXPECT_EQ(t.cursor().col, 0);
  // The blank screen cannot show which attributes are in force; a drawn character can, because it
  // takes the current background.
  t.write("x");
  const VTermScreenCell c = t.cell(0, 0);
  EXPECT_TRUE(VTERM_COLOR_IS_DEFAULT_BG(&c.bg)) << "the set colour stayed";
}

}  // namespace
