// The keyboard line input behind every answer and prompt.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formgen_support.h"

namespace {

using namespace formgen_test;
using namespace std::literals;

std::vector<std::string> lines;
int start_column = 1;
int start_row = 5;

// Reads lines until the script runs out.
void read_lines() {
  forget_previous_line();
  move_cursor(start_column, start_row);
  for (;;) lines.emplace_back(read_line().view());
}

struct line_run {
  int status;
  watched_host w;
};

std::vector<std::string> type(std::string_view keys, int column = 1,
                              int row = 5) {
  reset_console();
  lines.clear();
  start_column = column;
  start_row = row;
  watched_host w{std::string(keys)};
  EXPECT_EQ(w.run(read_lines), test_host::keys_exhausted_status);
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
    EXPECT_EQ(screen_text(5, 1, static_cast<int>(c.shown.size())), c.shown);
  }
}

INSTANTIATE_TEST_SUITE_P(Keys, LineInput, testing::ValuesIn(line_cases),
                         [](const auto& tp) {
                           return std::string(tp.param.name);
                         });

TEST(LineInput, RecalledCharactersAreEchoed) {
  type("hello\r\x04\x06\r", 1, 5);
  EXPECT_EQ(screen_text(6, 1, 6), "hello ");
}

TEST(LineInput, EnterMovesToColumnOneOfTheNextRow) {
  reset_console();
  lines.clear();
  start_column = 30;
  start_row = 7;
  watched_host w("ab\rc\r");
  EXPECT_EQ(w.run(read_lines), test_host::keys_exhausted_status);
  ASSERT_EQ(w.reads.size(), 6u);
  EXPECT_EQ(w.reads[3].column, 1);
  EXPECT_EQ(w.reads[3].row, 8);
  EXPECT_EQ(w.reads[5].column, 1);
  EXPECT_EQ(w.reads[5].row, 9);
  EXPECT_EQ(screen_text(7, 30, 31), "ab");
}

TEST(LineInput, EnterOnTheLastRowScrollsTheScreen) {
  reset_console();
  lines.clear();
  start_column = 1;
  start_row = 25;
  watched_host w("abc\r");
  EXPECT_EQ(w.run(read_lines), test_host::keys_exhausted_status);
  EXPECT_EQ(screen_text(24, 1, 3), "abc");
  EXPECT_EQ(screen_text(25, 1, 3), "   ");
  EXPECT_EQ(cursor_row(), 25);
}

TEST(LineInput, EchoWrapsAtColumn80) {
  const std::string typed = "0123456789abcdef";
  EXPECT_EQ(type(typed + "\r", 71, 5), std::vector<std::string>{typed});
  EXPECT_EQ(screen_text(5, 71, 80), "0123456789");
  EXPECT_EQ(screen_text(6, 1, 6), "abcdef");
}

TEST(LineInput, The127thCharacterIsIgnoredAndNotEchoed) {
  std::string typed;
  for (int i = 0; i < 127; ++i)
    typed.push_back(static_cast<char>('!' + i % 90));
  const auto got = type(typed + "\r", 1, 5);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0], typed.substr(0, 126));
  // 126 characters fill row 5 and 46 cells of row 6; cell 47 stays blank.
  EXPECT_EQ(screen_text(5, 1, 80) + screen_text(6, 1, 46),
            typed.substr(0, 126));
  EXPECT_EQ(screen_text(6, 47, 47), " ");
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
  EXPECT_EQ(screen_text(5, 79, 80), "ab");
  EXPECT_EQ(screen_text(6, 1, 2), "  ");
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
  static std::vector<std::string> answers;
  static int capacity;
  for (const auto& c : cases) {
    reset_console();
    answers.clear();
    capacity = c.capacity;
    watched_host w(c.typed + "\r");
    EXPECT_EQ(w.run([] {
      for (;;) answers.emplace_back(read_answer(12, 9, capacity).view());
    }),
              test_host::keys_exhausted_status);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0], c.kept);
    EXPECT_EQ(w.reads[0].column, 12);
    EXPECT_EQ(w.reads[0].row, 9);
    // The screen keeps all that was typed.
    const int shown = std::min<int>(static_cast<int>(c.typed.size()), 69);
    EXPECT_EQ(screen_text(9, 12, 11 + shown), c.typed.substr(0, shown));
  }
}

TEST(WaitForReturn, WritesThePromptAndTakesAnyLine) {
  for (std::string_view keys : {"\r"sv, "anything at all\r"sv, "\0\x48\r"sv}) {
    reset_console();
    watched_host w{std::string(keys)};
    static int returned;
    returned = 0;
    EXPECT_EQ(w.run([] {
      move_cursor(26, 23);
      wait_for_return();
      returned = 1;
    }),
              0);
    EXPECT_EQ(returned, 1);
    EXPECT_EQ(screen_text(23, 26, 49), "Hit [RETURN] to Continue");
    EXPECT_EQ(w.reads[0].column, 1);
    EXPECT_EQ(w.reads[0].row, 24);
  }
}

}  // namespace
