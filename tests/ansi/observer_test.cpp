// The interpreter's observer: each event told at the byte that causes it,
// nothing told for what the interpreter carries out as asked, and the
// screen the same with or without an observer.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "ansi/ansi.h"
#include "ansi/ansi_observer.h"
#include "console/screen.h"
#include "console/test_host/test_host.h"
#include "support/cells.h"

namespace {

using ev = ansi_event;

struct told {
  ev event;
  std::size_t at;  // index of the byte being fed
  friend bool operator==(const told&, const told&) = default;
  friend void PrintTo(const told& t, std::ostream* os) {
    *os << "event " << static_cast<int>(t.event) << " at byte " << t.at;
  }
};

struct recorder {
  std::vector<told> events;
  std::size_t at = 0;
};

// Stamps the event with r.at, which events_of advances as it feeds, so the index is right just
// when the event is told during the ansi_put call that causes it. context must point to a
// recorder.
void record(ansi_event e, void* context) {
  auto& r = *static_cast<recorder*>(context);
  r.events.push_back({e, r.at});
}

// Cases override single fields with designated initializers. bottom stays 0 until events_of
// replaces it with rows, so {.rows = 50} alone gives a window over all 50 rows.
struct start {
  int rows = 25;
  int left = 1, right = 80;
  int top = 1, bottom = 0;  // the window's rows; 0: the last row
  int column = 1, row = 1;  // the cursor, in the window
};

// Sets up the screen, window, cursor and interpreter before attaching the observer, so the list
// holds just what the bytes cause. It resets the console first: a caller that needs the screen of
// an earlier run must copy it beforehand.
std::vector<told> events_of(const std::string& bytes, start s = {}) {
  reset_console();
  set_text_mode(s.rows);
  set_window(s.left, s.top, s.right, s.bottom ? s.bottom : s.rows);
  move_cursor(s.column, s.row);
  ansi_init();
  recorder r;
  set_ansi_observer(record, &r);
  test_host host;
  run_program(host, [&] {
    for (r.at = 0; r.at < bytes.size(); ++r.at)
      ansi_put(static_cast<uint8_t>(bytes[r.at]));
  });
  // The observer holds a pointer to the local r, so it is detached before r goes out of scope; an
  // event told later would otherwise be written through a dangling pointer.
  set_ansi_observer(nullptr, nullptr);
  return r.events;
}

struct observer_case {
  const char* name;
  std::string bytes;
  start from;
  std::vector<told> want;
};

// ESC and '[' take indices 0 and 1, so the nth semicolon sits at index n + 1: the 49th, which
// overflows, is byte 50.
std::string csi_with(int n) { return "\x1b[" + std::string(n, ';'); }

// Indices count from 0 at ESC: in ESC [ 1 0 0 A the final letter is byte 5. Limits are tried from
// both sides: five rows up from row 6 lands exactly on row 1 and tells nothing, while from row 3
// the move is held. Two events at one byte are listed in the order told, since the lists are
// compared whole.
const std::vector<observer_case> cases = {
    // Sequences drawn as text, told at the byte that gives them up.
    {"three digits", "\x1b[100A", {.row = 5}, {{ev::text_three_digits, 5}}},
    {"three digits, then held",
     "\x1b[100A",
     {},
     {{ev::text_three_digits, 5}, {ev::held_at_top, 5}}},
    {"three digits after a good one",
     "\x1b[1;250m",
     {},
     {{ev::text_three_digits, 7}}},
    {"unknown final", "\x1b[?7h", {}, {{ev::text_unknown_final, 2}}},
    {"ESC without bracket", "\x1bM", {}, {{ev::text_not_a_sequence, 1}}},
    {"second ESC", "\x1b\x1b[0m", {}, {{ev::text_second_introducer, 1}}},
    {"ESC inside a sequence",
     "\x1b[5\x1b",
     {},
     {{ev::text_second_introducer, 3}}},
    {"second introducer", "\x1b[1[", {}, {{ev::text_second_introducer, 3}}},
    {"48 parameter characters run", csi_with(48) + "m", {}, {}},
    {"49 overflow", csi_with(49), {}, {{ev::text_overflow, 50}}},
    // Relative moves held at the art's edges.
    {"up held at row 1", "\x1b[5A", {.row = 3}, {{ev::held_at_top, 3}}},
    {"up within", "\x1b[5A", {.row = 6}, {}},
    {"down held at row 25", "\x1b[30B", {}, {{ev::held_at_bottom, 4}}},
    {"down held at 25 on 50 rows",
     "\x1b[B",
     {.rows = 50, .row = 30},
     {{ev::held_at_bottom, 2}}},
    {"down to row 25 exactly", "\x1b[24B", {}, {}},
    {"right held at column 80", "\x1b[90C", {}, {{ev::held_at_right, 4}}},
    {"left held at column 1",
     "\x1b[5D",
     {.column = 2},
     {{ev::held_at_left, 3}}},
    {"left without a parameter", "\x1b[D", {.column = 2}, {}},
    // Absolute positions outside 80x25.
    {"row 26 ignored", "\x1b[26;1H", {}, {{ev::position_ignored, 6}}},
    {"column 81 ignored", "\x1b[1;81f", {}, {{ev::position_ignored, 6}}},
    {"last cell taken", "\x1b[25;80H", {}, {}},
    // Erases and the window.
    {"0J on 25 rows keeps the window", "\x1b[0J", {.row = 10}, {}},
    {"0J on 50 rows",
     "\x1b[0J",
     {.rows = 50, .row = 10},
     {{ev::window_changed, 3}}},
    {"1J on 50 rows",
     "\x1b[1J",
     {.rows = 50, .row = 10},
     {{ev::window_changed, 3}}},
    {"0J in a document's window",
     "\x1b[0J",
     {.top = 5, .bottom = 22},
     {{ev::window_changed, 3}}},
    {"0J in a narrow window",
     "\x1b[0J",
     {.left = 10, .right = 70},
     {{ev::window_changed, 3}}},
    {"2J keeps it", "\x1b[2J", {.top = 5, .bottom = 22}, {}},
    {"J without a parameter does nothing",
     "\x1b[J",
     {.top = 5, .bottom = 22},
     {}},
    // What is carried out as asked tells nothing.
    {"colours and text", "\x1b[1;31mA\x1b[0m\r\n\tB\x08", {}, {}},
    {"save and restore", "\x1b[s\x1b[5;5H\x1b[u\x1b[u", {}, {}},
};

TEST(AnsiObserver, TellsEachEventAtItsByte) {
  for (const observer_case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(events_of(c.bytes, c.from), c.want);
  }
}

// The first two sequences take four bytes each, so their '?' are at 2 and 6; the third starts at 8
// and its m is at 8 + 5 = 13.
TEST(AnsiObserver, TellsEveryOccurrence) {
  EXPECT_EQ(events_of("\x1b[?h\x1b[?h\x1b[100m"),
            (std::vector<told>{{ev::text_unknown_final, 2},
                               {ev::text_unknown_final, 6},
                               {ev::text_three_digits, 13}}));
}

// Art-like bytes with every kind of event among them.
std::string mixed_input() {
  std::string s;
  const char* pieces[] = {"\x1b[1;31m\xdb\xdb",
                          "\x1b[100D",
                          "\x1b[?7h",
                          "\x1b[30B",
                          "\x1b[90C",
                          "\x1b[26;1H",
                          "\x1b[0J",
                          "\r\n",
                          "\x1bM",
                          "\x1b[5[",
                          "text \t",
                          "\x1b[2J"};
  // 7 and 12 share no factor, so every 12 rounds use each piece once, in the order 0, 7, 2, 9 and
  // so on. 400 rounds make 33 full turns and 4 pieces more.
  for (int i = 0; i < 400; ++i) {
    s += pieces[(i * 7) % 12];
    s += static_cast<char>(0xB0 + i % 3);
  }
  return s;
}

TEST(AnsiObserver, ScreenIsTheSameWithOrWithoutIt) {
  const std::string bytes = mixed_input();
  for (int rows : {25, 50}) {
    SCOPED_TRACE(rows);
    reset_console();
    set_text_mode(rows);
    ansi_init();
    test_host plain;
    run_program(plain, [&] {
      for (char c : bytes) ansi_put(static_cast<uint8_t>(c));
    });
    // Copied now because events_of resets the console and draws over this run.
    const screen_copy without = screen_copy::now();
    const console_state state_without = console;

    const std::vector<told> told_events = events_of(bytes, {.rows = rows});
    // Without this the test could pass with an observer that is never called.
    EXPECT_FALSE(told_events.empty());
    EXPECT_EQ(screen_copy::now(), without);
    EXPECT_EQ(console.cur_x, state_without.cur_x);
    EXPECT_EQ(console.cur_y, state_without.cur_y);
    EXPECT_EQ(console.win_top, state_without.win_top);
    EXPECT_EQ(console.win_bottom, state_without.win_bottom);
  }
}

}  // namespace
