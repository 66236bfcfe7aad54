// The window's keyboard, key by key through the window host: SDL's key
// events and typed text give the PC bytes the programs read, the same bytes
// the terminal's decoder gives for the same key in an xterm.
#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "console/host.h"
#include "console/screen.h"
#include "console/terminal/private/key_decoder.h"
#include "console/window/window_host.h"
#include "support/temp_dir.h"
#include "window_support.h"

namespace {

struct key_case {
  const char* name;
  std::vector<SDL_Event> events;
  // What an xterm sends for the same key ("": no such key on a terminal).
  std::string_view xterm;
  std::string_view pc;
};

std::string_view ext(const char* two) { return {two, 2}; }

SDL_Event down(SDL_Keycode sym, Uint16 mod = KMOD_NONE) {
  return key_down_event(sym, mod);
}
SDL_Event text(const char* utf8) { return text_event(utf8); }

// A key that types text goes down, then its text follows.
std::vector<SDL_Event> typing(SDL_Keycode sym, Uint16 mod, const char* t) {
  return {down(sym, mod), text(t)};
}

const key_case key_cases[] = {
    {"up", {down(SDLK_UP)}, "\x1b[A", ext("\0\x48")},
    {"down", {down(SDLK_DOWN)}, "\x1b[B", ext("\0\x50")},
    {"right", {down(SDLK_RIGHT)}, "\x1b[C", ext("\0\x4d")},
    {"left", {down(SDLK_LEFT)}, "\x1b[D", ext("\0\x4b")},
    {"home", {down(SDLK_HOME)}, "\x1b[H", ext("\0\x47")},
    {"end", {down(SDLK_END)}, "\x1b[F", ext("\0\x4f")},
    {"page up", {down(SDLK_PAGEUP)}, "\x1b[5~", ext("\0\x49")},
    {"page down", {down(SDLK_PAGEDOWN)}, "\x1b[6~", ext("\0\x51")},
    {"insert", {down(SDLK_INSERT)}, "\x1b[2~", ext("\0\x52")},
    {"delete", {down(SDLK_DELETE)}, "\x1b[3~", ext("\0\x53")},
    {"ctrl-left", {down(SDLK_LEFT, KMOD_LCTRL)}, "\x1b[1;5D", ext("\0\x73")},
    {"ctrl-right", {down(SDLK_RIGHT, KMOD_RCTRL)}, "\x1b[1;5C", ext("\0\x74")},
    {"ctrl-home", {down(SDLK_HOME, KMOD_LCTRL)}, "\x1b[1;5H", ext("\0\x77")},
    {"ctrl-end", {down(SDLK_END, KMOD_LCTRL)}, "\x1b[1;5F", ext("\0\x75")},
    {"ctrl-page up",
     {down(SDLK_PAGEUP, KMOD_LCTRL)},
     "\x1b[5;5~",
     ext("\0\x84")},
    {"ctrl-page down",
     {down(SDLK_PAGEDOWN, KMOD_LCTRL)},
     "\x1b[6;5~",
     ext("\0\x76")},
    {"F1", {down(SDLK_F1)}, "\x1bOP", ext("\0\x3b")},
    {"F2", {down(SDLK_F2)}, "\x1bOQ", ext("\0\x3c")},
    {"F3", {down(SDLK_F3)}, "\x1bOR", ext("\0\x3d")},
    {"F4", {down(SDLK_F4)}, "\x1bOS", ext("\0\x3e")},
    {"F5", {down(SDLK_F5)}, "\x1b[15~", ext("\0\x3f")},
    {"F6", {down(SDLK_F6)}, "\x1b[17~", ext("\0\x40")},
    {"F7", {down(SDLK_F7)}, "\x1b[18~", ext("\0\x41")},
    {"F8", {down(SDLK_F8)}, "\x1b[19~", ext("\0\x42")},
    {"F9", {down(SDLK_F9)}, "\x1b[20~", ext("\0\x43")},
    {"F10", {down(SDLK_F10)}, "\x1b[21~", ext("\0\x44")},
    {"F11", {down(SDLK_F11)}, "\x1b[23~", ext("\0\x85")},
    {"F12", {down(SDLK_F12)}, "\x1b[24~", ext("\0\x86")},
    {"shift-F1", {down(SDLK_F1, KMOD_LSHIFT)}, "\x1b[1;2P", ext("\0\x54")},
    {"shift-F10", {down(SDLK_F10, KMOD_RSHIFT)}, "\x1b[21;2~", ext("\0\x5d")},
    {"shift-F12", {down(SDLK_F12, KMOD_LSHIFT)}, "\x1b[24;2~", ext("\0\x88")},
    {"ctrl-F2", {down(SDLK_F2, KMOD_LCTRL)}, "\x1b[1;5Q", ext("\0\x5f")},
    {"ctrl-F10", {down(SDLK_F10, KMOD_LCTRL)}, "\x1b[21;5~", ext("\0\x67")},
    {"ctrl-F12", {down(SDLK_F12, KMOD_LCTRL)}, "\x1b[24;5~", ext("\0\x8a")},
    {"alt-F1", {down(SDLK_F1, KMOD_LALT)}, "\x1b[1;3P", ext("\0\x68")},
    {"alt-F5", {down(SDLK_F5, KMOD_LALT)}, "\x1b[15;3~", ext("\0\x6c")},
    {"alt-F11", {down(SDLK_F11, KMOD_LALT)}, "\x1b[23;3~", ext("\0\x8b")},
    {"enter", {down(SDLK_RETURN)}, "\r", "\r"},
    {"keypad enter", {down(SDLK_KP_ENTER)}, "\x1bOM", "\r"},
    {"escape", {down(SDLK_ESCAPE)}, "\x1b", "\x1b"},
    {"backspace", {down(SDLK_BACKSPACE)}, "\x7f", "\b"},
    {"tab", {down(SDLK_TAB)}, "\t", "\t"},
    {"shift-tab", {down(SDLK_TAB, KMOD_LSHIFT)}, "\x1b[Z", ext("\0\x0f")},
    {"ctrl-a", {down(SDLK_a, KMOD_LCTRL)}, "\x01", "\x01"},
    {"ctrl-s", {down(SDLK_s, KMOD_RCTRL)}, "\x13", "\x13"},
    {"ctrl-z", {down(SDLK_z, KMOD_LCTRL)}, "\x1a", "\x1a"},
    {"ctrl-shift-d", {down(SDLK_d, KMOD_LCTRL | KMOD_LSHIFT)}, "\x04", "\x04"},
    {"ctrl-close-bracket",
     {down(SDLK_RIGHTBRACKET, KMOD_LCTRL)},
     "\x1d",
     "\x1d"},
    {"ctrl-backslash", {down(SDLK_BACKSLASH, KMOD_LCTRL)}, "\x1c", "\x1c"},
    {"alt-x", typing(SDLK_x, KMOD_LALT, "x"), "\x1bx", ext("\0\x2d")},
    {"alt-q", typing(SDLK_q, KMOD_LALT, "q"), "\x1bq", ext("\0\x10")},
    {"alt-shift-m", typing(SDLK_m, KMOD_LALT | KMOD_LSHIFT, "M"), "\x1bM",
     ext("\0\x32")},
    {"alt-1", typing(SDLK_1, KMOD_LALT, "1"),
     "\x1b"
     "1",
     ext("\0\x78")},
    {"alt-0", typing(SDLK_0, KMOD_LALT, "0"),
     "\x1b"
     "0",
     ext("\0\x81")},
    {"alt-punctuation has no PC key", typing(SDLK_SEMICOLON, KMOD_LALT, ";"),
     "\x1b;", ""},
    {"letter", typing(SDLK_a, KMOD_NONE, "a"), "a", "a"},
    {"shifted letter", typing(SDLK_a, KMOD_LSHIFT, "A"), "A", "A"},
    {"space", typing(SDLK_SPACE, KMOD_NONE, " "), " ", " "},
    {"digit", typing(SDLK_9, KMOD_NONE, "9"), "9", "9"},
    {"tilde", typing(SDLK_BACKQUOTE, KMOD_LSHIFT, "~"), "~", "~"},
    {"e acute", {text("\xc3\xa9")}, "\xc3\xa9", "\x82"},
    {"n tilde", {text("\xc3\xb1")}, "\xc3\xb1", "\xa4"},
    {"full block", {text("\xe2\x96\x88")}, "\xe2\x96\x88", "\xdb"},
    {"no code page 437 form", {text("\xe2\x82\xac")}, "\xe2\x82\xac", ""},
    // Only real keys make bytes below 32: the glyphs of that range give none.
    {"smiley glyph typed", {text("\xe2\x98\xba")}, "\xe2\x98\xba", ""},
    {"house glyph typed", {text("\xe2\x8c\x82")}, "\xe2\x8c\x82", "\x7f"},
    {"text of several characters",
     {text("a\xe2\x82\xac"
           "b\xc3\xa9")},
     "a\xe2\x82\xac"
     "b\xc3\xa9",
     "ab\x82"},
    // Right Alt is AltGr: what it types is text.
    {"altgr types its character", typing(SDLK_q, KMOD_RALT, "@"), "", "@"},
    // The keypad: its navigation keys without Num Lock, digits with it.
    {"keypad up", {down(SDLK_KP_8)}, "", ext("\0\x48")},
    {"keypad page down", {down(SDLK_KP_3)}, "", ext("\0\x51")},
    {"keypad delete", {down(SDLK_KP_PERIOD)}, "", ext("\0\x53")},
    {"keypad centre", {down(SDLK_KP_5)}, "\x1b[E", ext("\0\x4c")},
    {"keypad digit with num lock", typing(SDLK_KP_8, KMOD_NUM, "8"), "", "8"},
    // Alt+Enter is the window's own: full screen, no key.
    {"alt-enter is no key", {down(SDLK_RETURN, KMOD_LALT)}, "", ""},
    {"keys in one go",
     {text("x"), down(SDLK_UP), text("y"), down(SDLK_RETURN)},
     "x\x1b[Ay\r",
     std::string_view("x\0\x48y\r", 5)},
};

// The PC bytes an xterm's bytes for a key decode to.
std::string terminal_bytes(std::string_view sent) {
  key_decoder d("xterm");
  std::size_t done = 0;
  while (done < sent.size()) {
    done += d.push(sent.data() + done, sent.size() - done);
    d.decode();
  }
  d.decode_pending();
  std::string out;
  while (d.has_key()) out.push_back(static_cast<char>(d.pop_key()));
  return out;
}

// Reads keys for ever; each wait closes the bytes of one case.
std::string bytes_read;
void read_keys() {
  for (;;) bytes_read.push_back(static_cast<char>(read_key()));
}

class WindowKeys : public testing::Test {
 protected:
  void SetUp() override {
    use_test_drivers((dir_.path() / "audio.raw").string());
    reset_console();
    bytes_read.clear();
  }
  temp_dir dir_;
};

TEST_F(WindowKeys, EveryKeyOfTheTableGivesThePcBytes) {
  std::vector<std::vector<SDL_Event>> script;
  for (const key_case& c : key_cases) script.push_back(c.events);
  scripted_probe probe(script);
  std::vector<std::string> got;
  probe.at_wait = [&](window_screen&, int wait) {
    if (wait > 0) got.push_back(bytes_read);
    bytes_read.clear();
    return true;
  };
  EXPECT_EQ(run_in_window(read_keys, {1}), scripted_probe::script_done);
  ASSERT_EQ(got.size(), std::size(key_cases));
  for (std::size_t i = 0; i < got.size(); ++i) {
    const key_case& c = key_cases[i];
    EXPECT_EQ(got[i], std::string(c.pc)) << c.name;
    if (!c.xterm.empty()) {
      EXPECT_EQ(terminal_bytes(c.xterm), std::string(c.pc))
          << c.name << " on the terminal";
    }
  }
  EXPECT_FALSE(break_requested());
}

struct break_case {
  const char* name;
  SDL_Event key;
};

void PrintTo(const break_case& c, std::ostream* os) { *os << c.name; }

class WindowBreak : public WindowKeys,
                    public testing::WithParamInterface<break_case> {};

TEST_P(WindowBreak, EndsTheProgramAsCtrlBreak) {
  scripted_probe probe({{text("a")}, {GetParam().key, text("b")}});
  testing::internal::CaptureStdout();
  EXPECT_EQ(run_in_window(read_keys, {1}), 255);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "^C\n")
      << "printed once the window has gone";
  EXPECT_EQ(bytes_read, "a") << "nothing is read after the break";
}

INSTANTIATE_TEST_SUITE_P(
    Keys, WindowBreak,
    testing::Values(break_case{"ctrl_c", down(SDLK_c, KMOD_LCTRL)},
                    break_case{"ctrl_shift_c",
                               down(SDLK_c, KMOD_RCTRL | KMOD_LSHIFT)},
                    break_case{"ctrl_pause", down(SDLK_PAUSE, KMOD_LCTRL)}),
    [](const testing::TestParamInfo<break_case>& p) { return p.param.name; });

}  // namespace
