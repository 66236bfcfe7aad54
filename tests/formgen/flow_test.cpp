// Whole runs of formgen driven by key scripts: the question, the answer
// positions, the line input, the closing screens and the fades.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "closing_screen_25.h"
#include "closing_screen_50.h"
#include "console/screen_helpers.h"
#include "form_screen_25.h"
#include "form_screen_50.h"
#include "formgen/form_file.h"
#include "formgen_support.h"
#include "question_screen.h"
#include "support/temp_dir.h"

namespace {

using namespace formgen_test;
using namespace std::literals;

answer_list empty_answers() { return {}; }

// Screens as they stood at each key read.
struct screens_at_reads {
  std::vector<std::vector<uint8_t>> at;
  void hook(watched_host& w) {
    w.at_read = [this](int) {
      at.emplace_back(cell_buffer, cell_buffer + 8000);
    };
  }
};

bool same_cells(const std::vector<uint8_t>& screen, const uint8_t* image,
                std::size_t size) {
  return std::memcmp(screen.data(), image, size) == 0;
}

// --- The question -------------------------------------------------------

struct question_case {
  const char* name;
  std::string_view keys;  // lines typed at the question
  int attempts;           // lines it takes
  bool rows_50;
};

const question_case question_cases[] = {
    {"UpperY", "Y\r", 1, true},
    {"LowerY", "y\r", 1, true},
    {"UpperN", "N\r", 1, false},
    {"LowerN", "n\r", 1, false},
    {"YesPleaseAfterSpaceAndEmpty", " \r\rYes please\r", 3, true},
    {"NoAfterOtherLetters", "x\rQ\r?\rno thanks\r", 4, false},
    {"OnlyTheFirstCharacterCounts", "ny\r", 1, false},
    {"SpaceBeforeY", " y\rn\r", 2, false},
    {"ErasedYDoesNotCount", "y\bx\rY\r", 2, true},
    {"ArrowKeyIsNoCharacter", "\0\x48y\r"sv, 1, true},
};

void PrintTo(const question_case& c, std::ostream* os) { *os << c.name; }

class Question : public testing::TestWithParam<question_case> {};

TEST_P(Question, PicksTheLayoutFromTheFirstCharacter) {
  temp_dir dir;
  reset_console();
  const question_case& c = GetParam();
  const std::string keys(c.keys);
  // Empty answers and the closing Enter.
  watched_host w(keys + std::string(14, '\r'));
  std::vector<int> line_starts;  // read indexes where a question line begins
  int index = 0;
  int begun = 0;
  for (std::size_t k = 0; k < keys.size(); ++k) {
    if (k == 0 || keys[k - 1] == '\r') {
      line_starts.push_back(index);
      ++begun;
    }
    ++index;
  }
  ASSERT_EQ(begun, c.attempts);
  ASSERT_EQ(w.run(), 0);
  for (int start : line_starts) {
    EXPECT_EQ(w.reads[start].column, 36) << start;
    EXPECT_EQ(w.reads[start].row, 10) << start;
  }
  EXPECT_EQ(temp_dir::read(form_file_name),
            expected_file(c.rows_50, empty_answers()));
  // The first answer is read where the chosen layout puts it.
  const key_read& first = w.reads[keys.size()];
  EXPECT_EQ(first.rows, c.rows_50 ? 50 : 25);
  EXPECT_EQ(first.row, c.rows_50 ? 24 : 2);
}

INSTANTIATE_TEST_SUITE_P(Lines, Question, testing::ValuesIn(question_cases),
                         [](const auto& tp) {
                           return std::string(tp.param.name);
                         });

TEST(QuestionScreen, ARetryKeepsWhatWasTypedAndDoesNotRedraw) {
  temp_dir dir;
  reset_console();
  watched_host w("abc\r \rn\r" + std::string(14, '\r'));
  screens_at_reads s;
  s.hook(w);
  ASSERT_EQ(w.run(), 0);
  // Read 0: the question image, the cursor in the answer cell.
  EXPECT_TRUE(same_cells(s.at[0], question_screen, question_screen_size));
  EXPECT_EQ(w.reads[0].column, 36);
  EXPECT_EQ(w.reads[0].row, 10);
  // Read 4 starts the second attempt: "abc" still over the cell and the
  // frame beside it, the cursor back in the cell.
  EXPECT_EQ(w.reads[4].column, 36);
  EXPECT_EQ(w.reads[4].row, 10);
  const auto& at4 = s.at[4];
  EXPECT_EQ(at4[(9 * 80 + 35) * 2], 'a');
  EXPECT_EQ(at4[(9 * 80 + 36) * 2], 'b');
  EXPECT_EQ(at4[(9 * 80 + 37) * 2], 'c');
  // Everything else is the image as it was.
  std::vector<uint8_t> expected(question_screen,
                                question_screen + question_screen_size);
  expected[(9 * 80 + 35) * 2] = 'a';
  expected[(9 * 80 + 36) * 2] = 'b';
  expected[(9 * 80 + 37) * 2] = 'c';
  for (int i : {35, 36, 37}) expected[(9 * 80 + i) * 2 + 1] = 0x07;
  EXPECT_TRUE(same_cells(at4, expected.data(), expected.size()));
  // The space of the second attempt typed over the "a".
  EXPECT_EQ(s.at[5][(9 * 80 + 35) * 2], ' ');
  EXPECT_EQ(s.at[5][(9 * 80 + 36) * 2], 'b');
}

TEST(QuestionScreen, ImageCoversTheTopOfAFiftyRowScreen) {
  temp_dir dir;
  reset_console();
  set_text_mode(50);
  for (int i = 4000; i < 8000; i += 2) cell_buffer[i] = 'z';
  watched_host w("n\r");
  screens_at_reads s;
  s.hook(w);
  EXPECT_EQ(w.run(), test_host::keys_exhausted_status);
  EXPECT_EQ(w.reads[0].rows, 50);
  EXPECT_TRUE(same_cells(s.at[0], question_screen, question_screen_size));
  // Rows 26-50 were cleared before the image went in.
  for (int i = 4000; i < 8000; i += 2) ASSERT_EQ(s.at[0][i], ' ') << i;
}

// --- Answer positions ---------------------------------------------------

struct position {
  int column, row;
};
const position positions_25[13] = {
    {19, 2}, {20, 3}, {59, 3}, {13, 4}, {53, 4}, {13, 5}, {28, 6},
    {15, 7}, {7, 9},  {7, 11}, {7, 13}, {7, 15}, {7, 16},
};

TEST(AnswerPositions, CursorStandsAtEachFieldWhenItsFirstKeyIsRead) {
  for (bool rows_50 : {true, false}) {
    temp_dir dir;
    reset_console();
    answer_list answers;
    for (int i = 0; i < 13; ++i) answers[i] = std::string(i % 3 + 1, 'k');
    watched_host w(run_keys(rows_50 ? 'y' : 'n', answers));
    ASSERT_EQ(w.run(), 0);
    int index = 2;
    for (int i = 0; i < 13; ++i) {
      const int row = positions_25[i].row + (rows_50 ? 22 : 0);
      EXPECT_EQ(w.reads[index].column, positions_25[i].column)
          << rows_50 << " field " << i + 1;
      EXPECT_EQ(w.reads[index].row, row) << rows_50 << " field " << i + 1;
      EXPECT_EQ(w.reads[index].rows, rows_50 ? 50 : 25);
      index += static_cast<int>(answers[i].size()) + 1;
    }
  }
}

TEST(AnswerPositions, TypedAnswersLandOverTheirFields) {
  for (bool rows_50 : {true, false}) {
    temp_dir dir;
    reset_console();
    answer_list answers;
    for (int i = 0; i < 13; ++i)
      answers[i] = std::string(1, static_cast<char>('a' + i)) + "#";
    watched_host w(run_keys(rows_50 ? 'y' : 'n', answers));
    screens_at_reads s;
    s.hook(w);
    ASSERT_EQ(w.run(), 0);
    // At the read of the last answer's Enter, before the closing screen.
    const auto& screen = s.at[s.at.size() - 2];
    for (int i = 0; i < 13; ++i) {
      const int row = positions_25[i].row + (rows_50 ? 22 : 0);
      const int at = ((row - 1) * 80 + positions_25[i].column - 1) * 2;
      EXPECT_EQ(screen[at], 'a' + i) << rows_50 << " field " << i + 1;
      EXPECT_EQ(screen[at + 2], '#') << rows_50 << " field " << i + 1;
    }
  }
}

// --- Stored text and screen ---------------------------------------------

TEST(Answers, TwentyCharactersForRegisteredStoreFifteenAndShowTwenty) {
  for (bool rows_50 : {true, false}) {
    temp_dir dir;
    reset_console();
    answer_list answers;
    answers[2] = "Yes, since 1991 ok!!";
    ASSERT_EQ(answers[2].size(), 20u);
    watched_host w(run_keys(rows_50 ? 'y' : 'n', answers));
    screens_at_reads s;
    s.hook(w);
    ASSERT_EQ(w.run(), 0);
    EXPECT_EQ(form_answers.registered.view(), "Yes, since 1991");
    const std::string f = temp_dir::read(form_file_name);
    const std::string label =
        rows_50 ? "BBS Registered?   : " : "BBS REgistered?        : ";
    EXPECT_NE(f.find("\r\n" + label + "Yes, since 1991\r\n"),
              std::string::npos);
    EXPECT_EQ(f, expected_file(rows_50, answers));
    // The read of the next field's first key: all twenty on screen, from
    // column 59 on, running past the frame at column 76.
    const int row = 3 + (rows_50 ? 22 : 0);
    const auto& screen = s.at[2 + 1 + 1 + 20 + 1];
    std::string shown;
    for (int x = 59; x < 79; ++x)
      shown.push_back(static_cast<char>(screen[((row - 1) * 80 + x - 1) * 2]));
    EXPECT_EQ(shown, answers[2]);
  }
}

TEST(Answers, KeysWithoutACharacterTypedInsideAnAnswerLeaveNoTrace) {
  for (bool rows_50 : {true, false}) {
    temp_dir dir;
    reset_console();
    answer_list typed;
    typed[0] = "Bl\0\x48ue\0\x4B\0\x3B Moon"s;
    typed[9] = "\0\x50\0\x4D"s;
    answer_list stored;
    stored[0] = "Blue Moon";
    watched_host w(run_keys(rows_50 ? 'y' : 'n', typed));
    screens_at_reads s;
    s.hook(w);
    ASSERT_EQ(w.run(), 0);
    EXPECT_EQ(temp_dir::read(form_file_name), expected_file(rows_50, stored));
    // At the next answer's first read the field shows only the characters.
    const auto& screen = s.at[2 + typed[0].size() + 1];
    const int row = rows_50 ? 24 : 2;
    std::string shown;
    for (int x = 19; x < 19 + 10; ++x)
      shown.push_back(static_cast<char>(screen[((row - 1) * 80 + x - 1) * 2]));
    EXPECT_EQ(shown, "Blue Moon\xF9");
  }
}

TEST(Answers, EchoUsesTheStartAttributeAndNothingChangesIt) {
  temp_dir dir;
  reset_console();
  console.start_attr = 0x1E;
  text_attr = 0x1E;
  answer_list answers;
  answers[0] = "Grey Lantern";
  watched_host w(run_keys('n', answers));
  screens_at_reads s;
  s.hook(w);
  uint8_t attr_at_reads = 0x1E;
  w.at_read = [&](int) {
    if (text_attr != 0x1E) attr_at_reads = text_attr;
    s.at.emplace_back(cell_buffer, cell_buffer + 8000);
  };
  ASSERT_EQ(w.run(), 0);
  EXPECT_EQ(attr_at_reads, 0x1E);
  const auto& screen = s.at[2 + 12 + 1];
  for (int x = 19; x < 19 + 12; ++x)
    EXPECT_EQ(screen[((2 - 1) * 80 + x - 1) * 2 + 1], 0x1E) << x;
  // The closing clear is in the same attribute.
  for (int i = 0; i < 4000; i += 2) {
    ASSERT_EQ(cell_buffer[i], ' ');
    ASSERT_EQ(cell_buffer[i + 1], 0x1E);
  }
}

// --- The closing screens ------------------------------------------------

TEST(Closing, FiftyRowPromptOnRow48ReplyOnRow49AndTheEndState) {
  temp_dir dir;
  reset_console();
  answer_list answers;
  std::string keys = run_keys('y', answers);
  keys.pop_back();
  keys += "whatever\r";
  watched_host w(keys);
  screens_at_reads s;
  s.hook(w);
  ASSERT_EQ(w.run(), 0);
  const int first_closing = 2 + 13;
  EXPECT_EQ(w.reads[first_closing].column, 1);
  EXPECT_EQ(w.reads[first_closing].row, 49);
  EXPECT_EQ(w.reads[first_closing].rows, 50);
  std::vector<uint8_t> expected(closing_screen_50,
                                closing_screen_50 + closing_screen_50_size);
  const std::string prompt = "Hit [RETURN] to Continue";
  for (std::size_t i = 0; i < prompt.size(); ++i) {
    expected[((48 - 1) * 80 + 26 + i) * 2] = static_cast<uint8_t>(prompt[i]);
    expected[((48 - 1) * 80 + 26 + i) * 2 + 1] = 0x07;
  }
  EXPECT_TRUE(same_cells(s.at[first_closing], expected.data(), 8000));
  // The reply echoes on row 49.
  const auto& last = s.at.back();
  EXPECT_EQ(std::memcmp(&last[(48 * 80) * 2], "w\x07h\x07", 4), 0);
  // The end: 80x25, the standard palette, a cleared screen.
  EXPECT_EQ(screen_rows(), 25);
  uint8_t standard[256][3];
  load_standard_palette(standard);
  EXPECT_EQ(std::memcmp(console.palette, standard, sizeof standard), 0);
  for (int i = 0; i < 8000; i += 2) {
    ASSERT_EQ(cell_buffer[i], ' ') << i;
    ASSERT_EQ(cell_buffer[i + 1], 0x07) << i;
  }
  EXPECT_EQ(cursor_column(), 1);
  EXPECT_EQ(cursor_row(), 1);
}

TEST(Closing, TwentyFiveRowPromptOnRow23ReplyOnRow24AndTheEndState) {
  temp_dir dir;
  reset_console();
  std::string keys = run_keys('n', empty_answers());
  keys.pop_back();
  keys += "ok\r";
  watched_host w(keys);
  screens_at_reads s;
  s.hook(w);
  ASSERT_EQ(w.run(), 0);
  const int first_closing = 2 + 13;
  EXPECT_EQ(w.reads[first_closing].column, 1);
  EXPECT_EQ(w.reads[first_closing].row, 24);
  std::vector<uint8_t> expected(closing_screen_25,
                                closing_screen_25 + closing_screen_25_size);
  const std::string prompt = "Hit [RETURN] to Continue";
  for (std::size_t i = 0; i < prompt.size(); ++i) {
    expected[((23 - 1) * 80 + 25 + i) * 2] = static_cast<uint8_t>(prompt[i]);
    expected[((23 - 1) * 80 + 25 + i) * 2 + 1] = 0x07;
  }
  EXPECT_TRUE(same_cells(s.at[first_closing], expected.data(), 4000));
  EXPECT_EQ(s.at.back()[(23 * 80) * 2], 'o');
  EXPECT_EQ(screen_rows(), 25);
  for (int i = 0; i < 4000; i += 2) ASSERT_EQ(cell_buffer[i], ' ') << i;
}

TEST(Closing, TwentyFiveRowEndKeepsAFiftyRowMode) {
  // The 25-row form sets 80x25 itself, so the end is always 80x25 there.
  temp_dir dir;
  reset_console();
  set_text_mode(50);
  watched_host w(run_keys('n', empty_answers()));
  ASSERT_EQ(w.run(), 0);
  EXPECT_EQ(screen_rows(), 25);
  EXPECT_EQ(w.reads[2].rows, 25);
  EXPECT_EQ(w.reads[0].rows, 50);
}

TEST(Closing, TheFormIsOnScreenWhileAnswersAreTyped) {
  for (bool rows_50 : {true, false}) {
    temp_dir dir;
    reset_console();
    watched_host w(run_keys(rows_50 ? 'y' : 'n', empty_answers()));
    screens_at_reads s;
    s.hook(w);
    ASSERT_EQ(w.run(), 0);
    EXPECT_TRUE(rows_50
                    ? same_cells(s.at[2], form_screen_50, form_screen_50_size)
                    : same_cells(s.at[2], form_screen_25, form_screen_25_size));
  }
}

// --- Fades --------------------------------------------------------------

uint8_t scaled(uint8_t component, int level) {
  return static_cast<uint8_t>(component * level / 63);
}

TEST(Fades, FiftyRowRunFadesInTheFormAndTheClosingAndOutAtTheEnd) {
  temp_dir dir;
  reset_console();
  // A palette of the program's start that differs from the standard one:
  // the mode switch replaces it before anything is saved.
  write_palette_entry(7, 1, 2, 3);
  watched_host w(run_keys('y', empty_answers()));
  std::vector<std::array<uint8_t, 192>> at_reads;
  w.at_read = [&](int) {
    std::array<uint8_t, 192> p;
    std::memcpy(p.data(), console.palette, p.size());
    at_reads.push_back(p);
  };
  ASSERT_EQ(w.run(), 0);
  const auto& delays = w.host.delays;
  ASSERT_EQ(delays.size(), 4u * 64);
  for (int k = 0; k < 64; ++k) {
    EXPECT_EQ(delays[k], 30u);
    EXPECT_EQ(delays[64 + k], 30u);
    EXPECT_EQ(delays[128 + k], 60u);
    EXPECT_EQ(delays[192 + k], 100u);
  }
  uint8_t standard[256][3];
  load_standard_palette(standard);
  const auto& p = w.host.palette_at_delay;
  for (int k = 0; k < 64; ++k) {
    for (int reg : {1, 7, 56, 63}) {
      for (int c = 0; c < 3; ++c) {
        const uint8_t full = standard[reg][c];
        EXPECT_EQ(p[k][reg * 3 + c], scaled(full, k)) << "form in " << k;
        EXPECT_EQ(p[64 + k][reg * 3 + c], scaled(full, 63 - k))
            << "closing out " << k;
        EXPECT_EQ(p[128 + k][reg * 3 + c], scaled(full, k))
            << "closing in " << k;
        EXPECT_EQ(p[192 + k][reg * 3 + c], scaled(full, 63 - k))
            << "end out " << k;
      }
    }
  }
  // Answers and the closing prompt are read at full brightness; the
  // question was read in the palette the program found.
  ASSERT_EQ(at_reads.size(), 2u + 13 + 1);
  EXPECT_EQ(at_reads[0][7 * 3], 1);
  for (std::size_t i = 2; i < at_reads.size(); ++i)
    EXPECT_EQ(std::memcmp(at_reads[i].data(), standard, 192), 0) << i;
  // The form is on screen before the fade-in starts, and the palette was
  // black while it went in (the fade-out of 0 ms records no delay).
  EXPECT_EQ(w.host.now_ms, 64u * (30 + 30 + 60 + 100));
}

TEST(Fades, TwentyFiveRowRunHasNoPaletteOperation) {
  temp_dir dir;
  reset_console();
  write_palette_entry(7, 1, 2, 3);
  watched_host w(run_keys('n', empty_answers()));
  ASSERT_EQ(w.run(), 0);
  EXPECT_TRUE(w.host.delays.empty());
  // The mode switch brings the standard registers; nothing dims them.
  uint8_t standard[256][3];
  load_standard_palette(standard);
  EXPECT_EQ(std::memcmp(console.palette, standard, sizeof standard), 0);
  for (auto& e : saved_palette)
    for (uint8_t c : e) ASSERT_EQ(c, 0);
}

TEST(Fades, ClosingSavesTheFullBrightnessPalette) {
  temp_dir dir;
  reset_console();
  watched_host w(run_keys('y', empty_answers()));
  ASSERT_EQ(w.run(), 0);
  uint8_t standard[256][3];
  load_standard_palette(standard);
  EXPECT_EQ(std::memcmp(saved_palette, standard, sizeof saved_palette), 0);
}

// --- Exit ---------------------------------------------------------------

TEST(Exit, ANormalRunEndsWithStatusZeroAndNoMessage) {
  for (char layout : {'y', 'n'}) {
    temp_dir dir;
    reset_console();
    watched_host w(run_keys(layout, empty_answers()));
    EXPECT_EQ(w.run(), 0);
    EXPECT_EQ(exit_message(), "");
    EXPECT_EQ(w.host.keys_left(), 0u);
  }
}

}  // namespace
