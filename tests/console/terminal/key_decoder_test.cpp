#include "console/terminal/private/key_decoder.h"

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>
#include <string_view>

#include "console/host.h"

namespace {

// Feeds bytes as one read from the terminal would bring them and returns
// the PC bytes they decode to; Esc alone needs the wait to run out.
std::string decode(std::string_view bytes, bool wait_over = false) {
  key_decoder d("xterm");
  std::size_t done = 0;
  while (done < bytes.size()) {
    done += d.push(bytes.data() + done, bytes.size() - done);
    d.decode();
  }
  if (wait_over) d.decode_pending();
  std::string out;
  while (d.has_key()) out.push_back(static_cast<char>(d.pop_key()));
  return out;
}

// Clears a break request a case raised, as the console would.
bool take_break() {
  if (!break_requested()) return false;
  try {
    honour_break();
  } catch (const program_exit&) {
  }
  return true;
}

struct key_case {
  const char* name;
  std::string_view sent;
  std::string_view pc;
};

void PrintTo(const key_case& c, std::ostream* os) { *os << c.name; }

const key_case key_cases[] = {
    {"up CSI", "\x1b[A", std::string_view("\0\x48", 2)},
    {"up SS3", "\x1bOA", std::string_view("\0\x48", 2)},
    {"down CSI", "\x1b[B", std::string_view("\0\x50", 2)},
    {"down SS3", "\x1bOB", std::string_view("\0\x50", 2)},
    {"right CSI", "\x1b[C", std::string_view("\0\x4d", 2)},
    {"right SS3", "\x1bOC", std::string_view("\0\x4d", 2)},
    {"left CSI", "\x1b[D", std::string_view("\0\x4b", 2)},
    {"left SS3", "\x1bOD", std::string_view("\0\x4b", 2)},
    {"F1 SS3", "\x1bOP", std::string_view("\0\x3b", 2)},
    {"F1 CSI", "\x1b[11~", std::string_view("\0\x3b", 2)},
    {"F2 SS3", "\x1bOQ", std::string_view("\0\x3c", 2)},
    {"F5", "\x1b[15~", std::string_view("\0\x3f", 2)},
    {"F10", "\x1b[21~", std::string_view("\0\x44", 2)},
    {"F11", "\x1b[23~", std::string_view("\0\x85", 2)},
    {"F12", "\x1b[24~", std::string_view("\0\x86", 2)},
    {"home CSI H", "\x1b[H", std::string_view("\0\x47", 2)},
    {"home CSI 1~", "\x1b[1~", std::string_view("\0\x47", 2)},
    {"end CSI F", "\x1b[F", std::string_view("\0\x4f", 2)},
    {"end CSI 4~", "\x1b[4~", std::string_view("\0\x4f", 2)},
    {"insert", "\x1b[2~", std::string_view("\0\x52", 2)},
    {"delete", "\x1b[3~", std::string_view("\0\x53", 2)},
    {"page up", "\x1b[5~", std::string_view("\0\x49", 2)},
    {"page down", "\x1b[6~", std::string_view("\0\x51", 2)},
    {"enter", "\r", "\r"},
    {"tab", "\t", "\t"},
    {"backspace as DEL", "\x7f", "\b"},
    {"backspace as ^H", "\b", "\b"},
    {"ctrl-a", "\x01", "\x01"},
    {"ctrl-z", "\x1a", "\x1a"},
    {"ctrl-s", "\x13", "\x13"},
    {"alt-x", "\x1bx", std::string_view("\0\x2d", 2)},
    {"alt-q", "\x1bq", std::string_view("\0\x10", 2)},
    {"alt-M", "\x1bM", std::string_view("\0\x32", 2)},
    {"letters", "aZ 9~", "aZ 9~"},
    {"n tilde", "\xc3\xb1", "\xa4"},
    {"e acute", "\xc3\xa9", "\x82"},
    {"full block", "\xe2\x96\x88", "\xdb"},
    {"no code page 437 form", "\xe2\x82\xac", ""},  // the euro sign
    {"dropped between letters",
     "a\xe2\x82\xac"
     "b",
     "ab"},
    {"shift-tab", "\x1b[Z", std::string_view("\0\x0f", 2)},
    {"ctrl-left", "\x1b[1;5D", std::string_view("\0\x73", 2)},
    {"ctrl-right", "\x1b[1;5C", std::string_view("\0\x74", 2)},
    {"shift-F1", "\x1b[1;2P", std::string_view("\0\x54", 2)},
    {"ctrl-F2", "\x1b[1;5Q", std::string_view("\0\x5f", 2)},
    {"alt-F5", "\x1b[15;3~", std::string_view("\0\x6c", 2)},
    {"shift-F12", "\x1b[24;2~", std::string_view("\0\x88", 2)},
    {"ctrl-F12", "\x1b[24;5~", std::string_view("\0\x8a", 2)},
    {"alt-F11", "\x1b[23;3~", std::string_view("\0\x8b", 2)},
    {"keypad enter", "\x1bOM", "\r"},
    {"alt-1",
     "\x1b"
     "1",
     std::string_view("\0\x78", 2)},
    {"alt-0",
     "\x1b"
     "0",
     std::string_view("\0\x81", 2)},
    {"ctrl-close-bracket", "\x1d", "\x1d"},
    {"ctrl-backslash", "\x1c", "\x1c"},
    {"alt-punctuation has no PC key", "\x1b;", ""},
    {"mouse report dropped", "\x1b[M !!", ""},
    // Glyphs of the control range typed or pasted are no keys.
    {"smiley glyph typed", "\xe2\x98\xba", ""},
    {"note glyph between letters",
     "a\xe2\x99\xaa"
     "b",
     "ab"},
    {"house glyph typed", "\xe2\x8c\x82", "\x7f"},
    {"keys in one read", "x\x1b[Ay\r", std::string_view("x\0\x48y\r", 5)},
    // Sequences with an intermediate byte crash libtermkey: dropped whole.
    {"CSI with an intermediate dropped", "\x1b[)Ax", "x"},
    {"CSI with a space and parameters dropped", "\x1b[1 qy", "y"},
    {"8-bit CSI byte dropped", "\x9b Az", " Az"},
    {"CSI with an overlong number dropped", "\x1b[88800074116858841520uj", "j"},
    {"Esc then a dropped byte stays Esc", "\x1b\xad[&B", "\x1b[&B"},
    {"stray continuation bytes dropped", "\x80\xbfh\xe2\x98i", "hi"},
    {"overlong CSI dropped", "\x1b[1111111111111111111111111111111111111111Aq",
     "q"},
    {"CSI ended by DEL dropped", "\x1b[\x7f%Zg", "%Zg"},
    {"CSI u without a key number gives no key", "\x1b[;uf", "f"},
    {"CSI u without parameters after a character dropped", "\xc3\xb1\x1b[ug",
     "\xa4g"},
    {"CSI with a private marker dropped", "\x1b[=Ad\x1b[?1;2ce", "de"},
    {"CSI broken by another byte dropped", "\x1b[\xff!Ab", "b"},
    {"longest CSI kept", "\x1b[1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;Hc", "c"},
    {"a continuation byte 0x9B is no CSI", "\xc3\x9b)A", ")A"},
    {"Esc then a bracket key still an arrow", "\x1b[D",
     std::string_view("\0\x4b", 2)},
    // A terminal's answers to the colour query, late or not, are no keys.
    {"DECRQSS answer dropped", "\x1bP1$r0;48:2::1:2:3m\x1b\\a", "a"},
    {"XTGETTCAP answers dropped", "\x1bP1+r524742=38\x1b\\\x1bP0+r\x1b\\b",
     "b"},
    {"OSC answer ended by ST dropped", "\x1b]4;1;rgb:cdcd/0000/0000\x1b\\c",
     "c"},
    {"OSC answer ended by BEL dropped",
     "\x1b]4;1;rgb:cdcd/0000/0000\x07"
     "d",
     "d"},
    {"device attributes dropped", "\x1b[?64;1;2;6;9;15;16;17;18;21;22;28ce",
     "e"},
    {"OSC cut by a key keeps the key", "\x1b]4;1\x1b[A",
     std::string_view("\0\x48", 2)},
};

class KeyDecoding : public testing::TestWithParam<key_case> {};

TEST_P(KeyDecoding, YieldsThePcBytes) {
  const key_case& c = GetParam();
  EXPECT_EQ(decode(c.sent), std::string(c.pc));
  EXPECT_FALSE(take_break());
}

INSTANTIATE_TEST_SUITE_P(Sequences, KeyDecoding, testing::ValuesIn(key_cases),
                         [](const testing::TestParamInfo<key_case>& p) {
                           std::string n = p.param.name;
                           for (char& ch : n)
                             if (!std::isalnum(static_cast<unsigned char>(ch)))
                               ch = '_';
                           return n;
                         });

TEST(KeyDecoder, CommonSequencesWithoutATerminalDescription) {
  key_decoder d("no-such-terminal-type");
  const std::string_view sent = "\x1b[A\x1bOP\x1b[1;2P\x1b[15~\x1b[3~\x7f";
  d.push(sent.data(), sent.size());
  d.decode();
  std::string out;
  while (d.has_key()) out.push_back(static_cast<char>(d.pop_key()));
  EXPECT_EQ(out, std::string_view("\0\x48\0\x3b\0\x54\0\x3f\0\x53\b", 11));
}

TEST(KeyDecoder, EscapeAloneWaitsForTheRestThenCountsAsEsc) {
  key_decoder d("xterm");
  d.push("\x1b", 1);
  EXPECT_TRUE(d.decode()) << "Esc could start a sequence";
  EXPECT_FALSE(d.has_key());
  EXPECT_GT(d.wait_ms(), 0);
  d.decode_pending();
  ASSERT_TRUE(d.has_key());
  EXPECT_EQ(d.pop_key(), 27);
  EXPECT_FALSE(d.has_key());
}

TEST(KeyDecoder, EscapeThenTheRestInALaterReadIsOneKey) {
  key_decoder d("xterm");
  d.push("\x1b", 1);
  EXPECT_TRUE(d.decode());
  d.push("[B", 2);
  EXPECT_FALSE(d.decode());
  ASSERT_TRUE(d.has_key());
  EXPECT_EQ(d.pop_key(), 0);
  EXPECT_EQ(d.pop_key(), 0x50);
  EXPECT_FALSE(d.has_key());
}

TEST(KeyDecoder, Utf8SplitOverReadsIsOneCharacter) {
  key_decoder d("xterm");
  d.push("\xc3", 1);
  d.decode();
  EXPECT_FALSE(d.has_key());
  d.push("\xb1", 1);
  d.decode();
  ASSERT_TRUE(d.has_key());
  EXPECT_EQ(d.pop_key(), 0xA4);
}

// Only whole, shortest-form characters go on; what is no character is
// dropped, and a byte that cut one short still counts.
TEST(KeyDecoder, BrokenUtf8IsDroppedAndWhatFollowsIsKept) {
  const std::pair<std::string, std::string> cases[] = {
      {"a\xC3\xB1z", "a\xA4z"},
      {"\xE0\x80\x80x", "x"},        // overlong
      {"\xED\xA0\x80x", "x"},        // a surrogate half
      {"\xF4\x90\x80\x80x", "x"},    // past U+10FFFF
      {"\xC3x", "x"},                // cut short by a plain byte
      {"\xE2\x96\xC3\xB1", "\xA4"},  // cut short by the next character
      {"\x80\xBF\xFFy", "y"},        // bytes that begin nothing
      {"\xE2\x96\x88", "\xDB"},
  };
  for (const auto& [typed, keys] : cases) EXPECT_EQ(decode(typed), keys);
  EXPECT_EQ(decode("\xC3", true), "") << "half a character at the wait";
}

TEST(KeyDecoder, AnOscCutShortIsDroppedAtTheWaitAndKeysGoOn) {
  key_decoder d("xterm");
  const std::string_view cut = "\x1b]4;1;rgb:cd";
  d.push(cut.data(), cut.size());
  EXPECT_TRUE(d.decode()) << "the rest of the answer may follow";
  d.decode_pending();
  d.push("x", 1);
  d.decode();
  ASSERT_TRUE(d.has_key());
  EXPECT_EQ(d.pop_key(), 'x');
  EXPECT_FALSE(d.has_key());
}

TEST(KeyDecoder, TwoEscapesAfterTheWaitAreTwoKeys) {
  EXPECT_EQ(decode("\x1b\x1b", true), "\x1b\x1b");
  EXPECT_EQ(decode("\x1b", true), "\x1b");
  EXPECT_EQ(decode("\x1b", false), "") << "not before the wait";
}

TEST(KeyDecoder, CtrlCRaisesTheBreakAndYieldsNoKey) {
  ASSERT_FALSE(take_break());
  EXPECT_EQ(decode("a\x03"
                   "b"),
            "ab");
  EXPECT_TRUE(take_break());
  EXPECT_FALSE(break_requested());
}

TEST(KeyDecoder, FullQueueKeepsTheFirstKeys) {
  key_decoder d("xterm");
  const std::string many(key_decoder::queue_size + 10, 'k');
  std::size_t done = 0;
  while (done < many.size()) {
    done += d.push(many.data() + done, many.size() - done);
    d.decode();
  }
  EXPECT_EQ(d.free_space(), 0u);
  std::size_t n = 0;
  while (d.has_key()) {
    EXPECT_EQ(d.pop_key(), 'k');
    ++n;
  }
  EXPECT_EQ(n, key_decoder::queue_size);
}

}  // namespace

namespace {

// Feeds each read in turn to a decoder that takes the wheel or not.
std::string decode_mouse(std::initializer_list<std::string_view> reads,
                         bool wheel) {
  key_decoder d("xterm");
  d.take_wheel(wheel);
  for (std::string_view bytes : reads) {
    std::size_t done = 0;
    while (done < bytes.size()) {
      done += d.push(bytes.data() + done, bytes.size() - done);
      d.decode();
    }
  }
  std::string out;
  while (d.has_key()) out.push_back(static_cast<char>(d.pop_key()));
  return out;
}

const std::string wheel_up("\0\xF1", 2), wheel_down("\0\xF2", 2);

TEST(KeyDecoder, WheelReportsAreKeysOnlyWhileTaken) {
  const struct {
    const char* name;
    std::initializer_list<std::string_view> reads;
    std::string keys;
  } cases[] = {
      {"up", {"\x1b[<64;10;5M"}, wheel_up},
      {"down", {"\x1b[<65;1;1M"}, wheel_down},
      {"with Shift and Ctrl", {"\x1b[<84;200;61M"}, wheel_up},
      {"split over reads", {"\x1b[<6", "5;3;", "4M"}, wheel_down},
      {"a click and its release", {"\x1b[<0;10;5Mx\x1b[<0;10;5m"}, "x"},
      {"a wheel release", {"\x1b[<64;10;5m"}, ""},
      {"a drag", {"\x1b[<32;10;5M"}, ""},
      {"the older form", {"\x1b[M`!!x\x1b[Ma!!"}, wheel_up + "x" + wheel_down},
      {"broken", {"\x1b[<64;1<5Mx"}, "x"},
      {"too long", {"\x1b[<64;123456789;1My"}, "y"},
      {"keys between",
       {"a\x1b[<64;1;1Mb\x1b[<65;1;1Mc"},
       "a" + wheel_up + "b" + wheel_down + "c"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(decode_mouse(c.reads, true), c.keys) << c.name;
    // Not taken: every report dropped, the keys around kept.
    std::string keys_alone;
    for (char k : c.keys)
      if (k != 0 && k != '\xF1' && k != '\xF2') keys_alone += k;
    EXPECT_EQ(decode_mouse(c.reads, false), keys_alone) << c.name;
  }
}

}  // namespace
