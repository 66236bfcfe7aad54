// ansi_write against ansi_put: the same bytes in blocks of any size leave
// the same screen, scrolled-off rows, cursor and interpreter state as fed a
// byte at a time, whatever the screen, window and where blocks end.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ansi/ansi.h"
#include "ansi/ansi_state.h"
#include "console/host.h"
#include "console/screen.h"
#include "console/test_host/test_host.h"

namespace {

#define E "\x1b"

// Pieces art is made of, and the ones that give a sequence up, picked at
// random: sequences long and short, remembered or not, all commands.
constexpr std::string_view pieces[] = {
    E "[0m",
    E "[1;31m",
    E "[0;1;35;40m",
    E "[1;5;7;33;41m",
    E "[7m",
    E "[m",
    E "[40m",
    E "[0;1;34;40;5m",
    E "[12;41H",
    E "[;5H",
    E "[99;99H",
    E "[3A",
    E "[B",
    E "[99C",
    E "[2D",
    E "[s",
    E "[u",
    E "[K",
    E "[0J",
    E "[1J",
    E "[2J",
    E "[031m",
    E "[100C",
    E "[1;100m",
    E "[?7h",
    E "[3x",
    E "[[",
    E E "[0m",
    E "x",
    E "[1;;;;;;;;;;;;;;;31m",
    E "[;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;1m",
    "\r\n",
    "\r",
    "\n",
    "\t",
    "\b",
    "\x0b",
    "\x0c",
    "\x07",
    E "[",
    E "[1;3",
    "\xdb\xdb\xdc",
    "\xb0\xb1\xb2 ",
};

// Art-like bytes: runs of 0 to 20 characters between pieces.
std::string made_up_art(uint32_t seed, std::size_t size) {
  auto next = [&](uint32_t n) {
    seed = seed * 1664525u + 1013904223u;
    return (seed >> 8) % n;
  };
  std::string s;
  while (s.size() < size) {
    for (uint32_t run = next(21); run > 0; --run)
      s.push_back(static_cast<char>(0x20 + next(0xE0)));
    const std::string_view piece = pieces[next(std::size(pieces))];
    // The bell and the clears are rare in art.
    if ((piece == "\x07" || piece == "\x0c" || piece == E "[2J") &&
        next(8) != 0)
      continue;
    s += piece;
  }
  return s;
}

struct layout {
  const char* name;
  int rows;
  int left, top, right, bottom;
};

// Named as the tests are.
constexpr layout layouts[] = {
    {"whole_25_row_screen", 25, 1, 1, 80, 25},
    {"whole_50_row_screen", 50, 1, 1, 80, 50},
    {"window_as_wide_as_the_screen", 25, 1, 5, 80, 22},
    {"narrow_window", 25, 10, 3, 50, 20},
    {"one_row_window", 50, 1, 40, 80, 40},
};

void PrintTo(const layout& l, std::ostream* os) { *os << l.name; }

// Everything the bytes may change.
struct outcome {
  std::vector<uint8_t> cells;
  std::vector<uint8_t> scrolled;  // the rows scrolled off, in turn
  int cur_x, cur_y, attr, win_left, win_top, win_right, win_bottom;
  int16_t saved_row, saved_col, fg, bg;
  bool attr_dirty, bold, blink, reverse;
  std::string pending;
  std::vector<unsigned> tones, delays;
  friend bool operator==(const outcome&, const outcome&) = default;
};

std::vector<uint8_t> scrolled_rows;

// Feeds art on the layout's screen: a byte at a time when block is 0, else
// through ansi_write in blocks of that many bytes, while scrolls turn rows
// as the pager has them.
outcome feed(const layout& l, const std::string& art, std::size_t block) {
  reset_console();
  ansi_init();
  scrolled_rows.clear();
  test_host host;
  const int status = run_program(host, [&] {
    set_text_mode(l.rows);
    set_window(l.left, l.top, l.right, l.bottom);
    set_scroll_observer(
        [](const uint8_t* row, void*) {
          scrolled_rows.insert(scrolled_rows.end(), row, row + 160);
        },
        nullptr);
    const turning_scrolls scrolls;
    const auto* bytes = reinterpret_cast<const uint8_t*>(art.data());
    if (block == 0) {
      for (std::size_t i = 0; i < art.size(); ++i) ansi_put(bytes[i]);
      return;
    }
    for (std::size_t at = 0; at < art.size(); at += block) {
      std::span<const uint8_t> rest(bytes + at,
                                    std::min(block, art.size() - at));
      while (!rest.empty()) rest = rest.subspan(ansi_write(rest));
    }
  });
  EXPECT_EQ(status, 0);
  const ansi_state_record& s = ansi_state;
  return {{cell_buffer, cell_buffer + cell_buffer_size},
          scrolled_rows,
          console.cur_x,
          console.cur_y,
          console.attr,
          console.win_left,
          console.win_top,
          console.win_right,
          console.win_bottom,
          s.saved_row,
          s.saved_col,
          s.fg,
          s.bg,
          s.attr_dirty,
          s.bold,
          s.blink,
          s.reverse,
          std::string(s.pending_seq.view()),
          host.tones,
          host.delays};
}

class BlockWrite : public ::testing::TestWithParam<layout> {};

TEST_P(BlockWrite, MatchesByteAtATime) {
  const layout& l = GetParam();
  for (uint32_t seed : {1u, 2u, 3u, 4u}) {
    const std::string art = made_up_art(seed, 6000);
    const outcome want = feed(l, art, 0);
    // Blocks ending everywhere, the last of each shorter than the rest.
    for (std::size_t block : {1u, 7u, 63u, 64u, 65u, 200u, 6000u}) {
      EXPECT_TRUE(feed(l, art, block) == want)
          << "seed " << seed << ", blocks of " << block;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Layouts, BlockWrite, ::testing::ValuesIn(layouts),
                         [](const auto& test) {
                           return std::string(test.param.name);
                         });

}  // namespace
