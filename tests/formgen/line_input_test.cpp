// The keyboard line input behind every answer and prompt.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formgen/formgen.h"
#include "formgen_support.h"
#include "support/cells.h"
#include "support/scenario.h"

namespace {

using namespace formgen_test;
using namespace std::literals;

// Reads lines from (column, row) on until the keys run out.
void read_lines(int column, int row, std::vector<std::string>& lines) {
  forget_previous_line();
  move_cursor(column, row);
  for (;;) lines.emplace_back(read_line().view());
}

// The lines read from keys typed at (column, row).
std::vector<std::string> type(std::string_view keys, int column = 1,
                              int row = 5) {
  reset_console();
  std::vector<std::string> lines;
  scenario sc(typed_ahead{std::string(keys)});
  EXPECT_EQ(sc.run([&] { read_lines(column, row, lines); }),
            test_host::keys_exhausted_status);
  return lines;
}

struct line_case {
  const char* name;
  std::string_view keys;
  std::vector<std::string> expected;  // lines returned
  std::string_view shown;             // row 5 from column 1 afterwards
};

const line_case line_cases[] = {
    {"Plain", "abc\r", {"abc"}, "abc"},
    {"Empty", "\r", {""}, ""},
    {"BackspaceDropsTheLast", "abc\bd\r", {"abd"}, "abd"},
    {"BackspaceOnEmptyDoesNothing", "\b\ba\r", {"a"}, "a"},
    {"CtrlSIsBackspace", "abc\x13\x13z\r", {"az"}, "az"},
    {"BackspaceErasesOnScreen", "abc\b\r", {"ab"}, "ab "},
    {"EscClearsTheLine",
     "abc\x1b"
     "de\r",
     {"de"},
     "de "},
    {"CtrlAClearsTheLine", "abc\x01\x01x\r", {"x"}, "x  "},
    {"EscOnEmptyDoesNothing", "\x1bq\r", {"q"}, "q"},
    {"ArrowKeyIsIgnoredWhole",
     "ab\0\x48"
     "c\0\x4B\r"sv,
     {"abc"},
     "abc"},
    {"FunctionKeyIsIgnoredWhole", "\0\x3B\0\x50x\r"sv, {"x"}, "x"},
    {"ScanCodeOfEnterIsNotEnter",
     "a\0\x0d"
     "b\r"sv,
     {"ab"},
     "ab"},
    {"OtherControlCodesAreIgnored",
     "a\x1a\x09\x07\x0a\x02"
     "b\r",
     {"ab"},
     "ab"},
    {"HighBytesAreCharacters",
     "\xA4\xB0\xFF\r",
     {"\xA4\xB0\xFF"},
     "\xA4\xB0\xFF"},
    {"SpacesAreKept", "  a  \r", {"  a  "}, "  a  "},
    // Recall: Ctrl-D one character, Ctrl-F the rest of the previous line.
    {"NothingToRecallBeforeTheFirstLine", "\x04\x06x\r", {"x"}, "x"},
    {"CtrlDRecallsOneCharacter", "hello\r\x04\x04\r", {"hello", "he"}, ""},
    {"CtrlFRecallsTheRest", "hello\r\x06\r", {"hello", "hello"}, ""},
    {"RecallAtTheCurrentPosition",
     "hello\rab\x04\x06!\r",
     {"hello", "abllo!"},
     ""},
    {"RecallFromTheLineReturnedLast",
     "one\rtwo\r\x06\r",
     {"one", "two", "two"},
     ""},
    {"RecallPastTheEndDoesNothing", "hi\rhiya\x04\x06\r", {"hi", "hiya"}, ""},
    {"RecallAfterAnEmptyLineIsEmpty", "abc\r\r\x06x\r", {"abc", "", "x"}, ""},
};

void PrintTo(const line_case& c, std::ostream* os) { *os << c.name; }

class LineInput : public testing::TestWithParam<line_case> {};

TEST_P(LineInput, ReturnsAndShows) {
  const line_case& c = GetParam();
  EXPECT_EQ(type(c.keys), c.expected);
  if (c.expected.size() == 1) {
    EXPECT_EQ(text_at(1, 5, static_cast<int>(c.shown.size())), c.shown);
  }
}

INSTANTIATE_TEST_SUITE_P(Keys, LineInput, testing::ValuesIn(line_cases),
                         [](const auto& tp) {
                           return std::string(tp.param.name);
                         });

TEST(LineInput, RecalledCharactersAreEchoed) {
  type("hello\r\x04\x06\r", 1, 5);
  EXPECT_EQ(text_at(1, 6, 6), "hello ");
}

TEST(LineInput, EnterMovesToColumnOneOfTheNextRow) {
  reset_console();
  std::vector<std::string> lines;
  scenario sc(typed_ahead{"ab\rc\r"});
  EXPECT_EQ(sc.run([&] { read_lines(30, 7, lines); }),
            test_host::keys_exhausted_status);
  ASSERT_EQ(sc.reads.size(), 6u);
  EXPECT_EQ(sc.reads[3].cursor_x, 1);
  EXPECT_EQ(sc.reads[3].cursor_y, 8);
  EXPECT_EQ(sc.reads[5].cursor_x, 1);
  EXPECT_EQ(sc.reads[5].cursor_y, 9);
  EXPECT_EQ(text_at(30, 7, 2), "ab");
}

TEST(LineInput, EnterOnTheLastRowScrollsTheScreen) {
  reset_console();
  std::vector<std::string> lines;
  scenario sc(typed_ahead{"abc\r"});
  EXPECT_EQ(sc.run([&] { read_lines(1, 25, lines); }),
            test_host::keys_exhausted_status);
  EXPECT_EQ(text_at(1, 24, 3), "abc");
  EXPECT_EQ(text_at(1, 25, 3), "   ");
  EXPECT_EQ(cursor_row(), 25);
}

TEST(LineInput, EchoWrapsAtColumn80) {
  const std::string typed = "0123456789abcdef";
  EXPECT_EQ(type(typed + "\r", 71, 5), std::vector<std::string>{typed});
  EXPECT_EQ(text_at(71, 5, 10), "0123456789");
  EXPECT_EQ(text_at(1, 6, 6), "abcdef");
}

TEST(LineInput, The127thCharacterIsIgnoredAndNotEchoed) {
  std::string typed;
  for (int i = 0; i < 127; ++i)
    typed.push_back(static_cast<char>('!' + i % 90));
  const auto got = type(typed + "\r", 1, 5);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0], typed.substr(0, 126));
  // 126 characters fill row 5 and 46 cells of row 6; cell 47 stays blank.
  EXPECT_EQ(text_at(1, 5, 80) + text_at(1, 6, 46), typed.substr(0, 126));
  EXPECT_EQ(text_at(47, 6, 1), " ");
}

TEST(LineInput, BackspaceAndEnterStillWorkOnAFullLine) {
  const std::string full(126, 'm');
  const auto got = type(full + "xyz\b\bQ\r", 1, 5);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0], std::string(124, 'm') + "Q");
}

TEST(LineInput, CtrlFStopsAtAFullLine) {
  const std::string first(120, 'p');
  const auto got = type(first + "\r" + std::string(10, 'q') + "\x06\r", 1, 5);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[1], std::string(10, 'q') + std::string(110, 'p'));
  const auto full =
      type(first + "\r" + std::string(125, 'q') + "\x06\x04\r", 1, 5);
  ASSERT_EQ(full.size(), 2u);
  EXPECT_EQ(full[1], std::string(125, 'q'));
}

TEST(LineInput, BackspaceStopsAtTheLeftEdge) {
  // After a wrap the line's first characters are on the row above; the
  // erase steps left only to column 1, as the console's backspace does.
  const auto got = type("abcd\b\b\b\r", 79, 5);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0], "a");
  EXPECT_EQ(text_at(79, 5, 2), "ab");
  EXPECT_EQ(text_at(1, 6, 2), "  ");
}

TEST(ReadAnswer, KeepsTheFirstCapacityCharacters) {
  struct {
    std::string typed;
    int capacity;
    std::string kept;
  } const cases[] = {
      {"abcdef", 3, "abc"},
      {"abc", 3, "abc"},
      {"ab", 3, "ab"},
      {"", 15, ""},
      {std::string(126, 'z'), 80, std::string(80, 'z')},
  };
  for (const auto& c : cases) {
    reset_console();
    std::vector<std::string> answers;
    scenario sc(typed_ahead{c.typed + "\r"});
    EXPECT_EQ(sc.run([&] {
      for (;;) answers.emplace_back(read_answer(12, 9, c.capacity).view());
    }),
              test_host::keys_exhausted_status);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0], c.kept);
    EXPECT_EQ(sc.reads[0].cursor_x, 12);
    EXPECT_EQ(sc.reads[0].cursor_y, 9);
    // The screen keeps all that was typed.
    const int shown = std::min<int>(static_cast<int>(c.typed.size()), 69);
    EXPECT_EQ(text_at(12, 9, shown), c.typed.substr(0, shown));
  }
}

TEST(WaitForReturn, WritesThePromptAndTakesAnyLine) {
  for (std::string_view keys : {"\r"sv, "anything at all\r"sv, "\0\x48\r"sv}) {
    reset_console();
    scenario sc(typed_ahead{std::string(keys)});
    bool returned = false;
    EXPECT_EQ(sc.run([&] {
      move_cursor(26, 23);
      wait_for_return();
      returned = true;
    }),
              0);
    EXPECT_TRUE(returned);
    EXPECT_EQ(text_at(26, 23, 24), "Hit [RETURN] to Continue");
    EXPECT_EQ(sc.reads[0].cursor_x, 1);
    EXPECT_EQ(sc.reads[0].cursor_y, 24);
  }
}

}  // namespace
