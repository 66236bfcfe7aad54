// Whole runs of formgen driven by key scripts: the question, the answer
// positions, the line input, the closing screens and the fades.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "closing_screen_25.h"
#include "closing_screen_50.h"
#include "console/screen_helpers.h"
#include "form_screen_25.h"
#include "form_screen_50.h"
#include "formgen/form_file.h"
#include "formgen/formgen.h"
#include "formgen_support.h"
#include "question_screen.h"
#include "support/cells.h"
#include "support/scenario.h"
#include "support/screen_expect.h"
#include "support/temp_dir.h"

namespace {

using namespace formgen_test;
using namespace std::literals;

answer_list empty_answers() { return {}; }

bool same_cells(const screen_copy& screen, const uint8_t* image,
                std::size_t size) {
  return std::memcmp(screen.cells.data(), image, size) == 0;
}

// Whether the screen holds the image (its rows of 80 cells) in every cell
// but the count cells from (column, row) on, which the test checks itself.
bool same_cells_but(const screen_copy& screen, const uint8_t* image,
                    std::size_t size, int column, int row, int count) {
  const screen_view want{image};
  for (int y = 1; y <= static_cast<int>(size / 160); ++y)
    for (int x = 1; x <= 80; ++x) {
      if (y == row && x >= column && x < column + count) continue;
      if (screen.char_at(x, y) != want.char_at(x, y) ||
          screen.attr_at(x, y) != want.attr_at(x, y))
        return false;
    }
  return true;
}

const std::map<char, uint8_t> grey = {{'g', 0x07}};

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
  scenario sc(typed_ahead{keys + std::string(14, '\r')});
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
  ASSERT_EQ(sc.run(formgen_entry), 0);
  for (int start : line_starts) {
    EXPECT_EQ(sc.reads[start].cursor_x, 36) << start;
    EXPECT_EQ(sc.reads[start].cursor_y, 10) << start;
  }
  EXPECT_EQ(temp_dir::read(form_file_name),
            expected_file(c.rows_50, empty_answers()));
  // The first answer is read where the chosen layout puts it.
  const key_read_record& first = sc.reads[keys.size()];
  EXPECT_EQ(first.rows, c.rows_50 ? 50 : 25);
  EXPECT_EQ(first.cursor_y, c.rows_50 ? 24 : 2);
}

INSTANTIATE_TEST_SUITE_P(Lines, Question, testing::ValuesIn(question_cases),
                         [](const auto& tp) {
                           return std::string(tp.param.name);
                         });

TEST(QuestionScreen, ARetryKeepsWhatWasTypedAndDoesNotRedraw) {
  temp_dir dir;
  reset_console();
  scenario sc(typed_ahead{"abc\r \rn\r" + std::string(14, '\r')});
  ASSERT_EQ(sc.run(formgen_entry), 0);
  // Read 0: the question image, the cursor in the answer cell.
  EXPECT_TRUE(
      same_cells(sc.reads[0].screen, question_screen, question_screen_size));
  EXPECT_EQ(sc.reads[0].cursor_x, 36);
  EXPECT_EQ(sc.reads[0].cursor_y, 10);
  // Read 4 starts the second attempt: "abc" still over the cell and the
  // frame beside it, the cursor back in the cell.
  EXPECT_EQ(sc.reads[4].cursor_x, 36);
  EXPECT_EQ(sc.reads[4].cursor_y, 10);
  const screen_copy& at4 = sc.reads[4].screen;
  EXPECT_TRUE(shows(at4, {.column = 36,
                          .row = 10,
                          .glyphs = {"abc"},
                          .attrs = {"ggg"},
                          .keys = grey}));
  // Everything else is the image as it was.
  EXPECT_TRUE(
      same_cells_but(at4, question_screen, question_screen_size, 36, 10, 3));
  // The space of the second attempt typed over the "a".
  EXPECT_TRUE(
      shows(sc.reads[5].screen, {.column = 36, .row = 10, .glyphs = {" bc"}}));
}

TEST(QuestionScreen, ImageCoversTheTopOfAFiftyRowScreen) {
  temp_dir dir;
  reset_console();
  set_text_mode(50);
  for (int row = 26; row <= 50; ++row)
    for (int column = 1; column <= 80; ++column) cell_at(column, row)[0] = 'z';
  scenario sc(typed_ahead{"n\r"});
  EXPECT_EQ(sc.run(formgen_entry), test_host::keys_exhausted_status);
  const key_read_record& question = sc.reads[0];
  EXPECT_EQ(question.rows, 50);
  EXPECT_TRUE(
      same_cells(question.screen, question_screen, question_screen_size));
  // Rows 26-50 were cleared before the image went in.
  for (int row = 26; row <= 50; ++row)
    EXPECT_EQ(question.screen.text_at(1, row, 80), std::string(80, ' ')) << row;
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
    scenario sc(typed_ahead{run_keys(rows_50 ? 'y' : 'n', answers)});
    ASSERT_EQ(sc.run(formgen_entry), 0);
    int index = 2;
    for (int i = 0; i < 13; ++i) {
      const int row = positions_25[i].row + (rows_50 ? 22 : 0);
      EXPECT_EQ(sc.reads[index].cursor_x, positions_25[i].column)
          << rows_50 << " field " << i + 1;
      EXPECT_EQ(sc.reads[index].cursor_y, row) << rows_50 << " field " << i + 1;
      EXPECT_EQ(sc.reads[index].rows, rows_50 ? 50 : 25);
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
    scenario sc(typed_ahead{run_keys(rows_50 ? 'y' : 'n', answers)});
    ASSERT_EQ(sc.run(formgen_entry), 0);
    // At the read of the last answer's Enter, before the closing screen.
    const screen_copy& screen = sc.reads[sc.reads.size() - 2].screen;
    for (int i = 0; i < 13; ++i) {
      const int row = positions_25[i].row + (rows_50 ? 22 : 0);
      EXPECT_EQ(screen.text_at(positions_25[i].column, row, 2), answers[i])
          << rows_50 << " field " << i + 1;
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
    scenario sc(typed_ahead{run_keys(rows_50 ? 'y' : 'n', answers)});
    ASSERT_EQ(sc.run(formgen_entry), 0);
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
    const screen_copy& screen = sc.reads[2 + 1 + 1 + 20 + 1].screen;
    EXPECT_EQ(screen.text_at(59, row, 20), answers[2]);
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
    scenario sc(typed_ahead{run_keys(rows_50 ? 'y' : 'n', typed)});
    ASSERT_EQ(sc.run(formgen_entry), 0);
    EXPECT_EQ(temp_dir::read(form_file_name), expected_file(rows_50, stored));
    // At the next answer's first read the field shows only the characters.
    const screen_copy& screen = sc.reads[2 + typed[0].size() + 1].screen;
    EXPECT_TRUE(shows(
        screen,
        {.column = 19, .row = rows_50 ? 24 : 2, .glyphs = {"Blue Moon∙"}}));
  }
}

TEST(Answers, EchoUsesTheStartAttributeAndNothingChangesIt) {
  temp_dir dir;
  reset_console();
  console.start_attr = 0x1E;
  text_attr = 0x1E;
  answer_list answers;
  answers[0] = "Grey Lantern";
  scenario sc(typed_ahead{run_keys('n', answers)});
  ASSERT_EQ(sc.run(formgen_entry), 0);
  for (const key_read_record& r : sc.reads) EXPECT_EQ(r.text_attr, 0x1E);
  EXPECT_TRUE(shows(sc.reads[2 + 12 + 1].screen, {.column = 19,
                                                  .row = 2,
                                                  .glyphs = {"Grey Lantern"},
                                                  .attrs = {"yyyyyyyyyyyy"},
                                                  .keys = {{'y', 0x1E}}}));
  // The closing clear is in the same attribute.
  EXPECT_TRUE(rows_blank(1, 25, 0x1E));
}

// --- The closing screens ------------------------------------------------

TEST(Closing, FiftyRowPromptOnRow48ReplyOnRow49AndTheEndState) {
  temp_dir dir;
  reset_console();
  answer_list answers;
  std::string keys = run_keys('y', answers);
  keys.pop_back();
  keys += "whatever\r";
  scenario sc(typed_ahead{keys});
  ASSERT_EQ(sc.run(formgen_entry), 0);
  const int first_closing = 2 + 13;
  EXPECT_EQ(sc.reads[first_closing].cursor_x, 1);
  EXPECT_EQ(sc.reads[first_closing].cursor_y, 49);
  EXPECT_EQ(sc.reads[first_closing].rows, 50);
  // The closing image with the prompt at (27, 48).
  const screen_copy& closing = sc.reads[first_closing].screen;
  EXPECT_TRUE(shows(closing, {.column = 27,
                              .row = 48,
                              .glyphs = {"Hit [RETURN] to Continue"},
                              .attrs = {std::string(24, 'g')},
                              .keys = grey}));
  EXPECT_TRUE(same_cells_but(closing, closing_screen_50, closing_screen_50_size,
                             27, 48, 24));
  // The reply echoes on row 49.
  EXPECT_TRUE(shows(sc.reads.back().screen, {.column = 1,
                                             .row = 49,
                                             .glyphs = {"wh"},
                                             .attrs = {"gg"},
                                             .keys = grey}));
  // The end: 80x25, the standard palette, a cleared screen.
  EXPECT_EQ(screen_rows(), 25);
  uint8_t standard[256][3];
  load_standard_palette(standard);
  EXPECT_EQ(std::memcmp(console.palette, standard, sizeof standard), 0);
  EXPECT_TRUE(rows_blank(1, 50, 0x07));
  EXPECT_EQ(cursor_column(), 1);
  EXPECT_EQ(cursor_row(), 1);
}

TEST(Closing, TwentyFiveRowPromptOnRow23ReplyOnRow24AndTheEndState) {
  temp_dir dir;
  reset_console();
  std::string keys = run_keys('n', empty_answers());
  keys.pop_back();
  keys += "ok\r";
  scenario sc(typed_ahead{keys});
  ASSERT_EQ(sc.run(formgen_entry), 0);
  const int first_closing = 2 + 13;
  EXPECT_EQ(sc.reads[first_closing].cursor_x, 1);
  EXPECT_EQ(sc.reads[first_closing].cursor_y, 24);
  // The closing image with the prompt at (26, 23).
  const screen_copy& closing = sc.reads[first_closing].screen;
  EXPECT_TRUE(shows(closing, {.column = 26,
                              .row = 23,
                              .glyphs = {"Hit [RETURN] to Continue"},
                              .attrs = {std::string(24, 'g')},
                              .keys = grey}));
  EXPECT_TRUE(same_cells_but(closing, closing_screen_25, closing_screen_25_size,
                             26, 23, 24));
  EXPECT_EQ(sc.reads.back().screen.char_at(1, 24), 'o');
  EXPECT_EQ(screen_rows(), 25);
  for (int row = 1; row <= 25; ++row)
    EXPECT_EQ(text_at(1, row, 80), std::string(80, ' ')) << row;
}

TEST(Closing, TwentyFiveRowEndKeepsAFiftyRowMode) {
  // The 25-row form sets 80x25 itself, so the end is always 80x25 there.
  temp_dir dir;
  reset_console();
  set_text_mode(50);
  scenario sc(typed_ahead{run_keys('n', empty_answers())});
  ASSERT_EQ(sc.run(formgen_entry), 0);
  EXPECT_EQ(screen_rows(), 25);
  EXPECT_EQ(sc.reads[2].rows, 25);
  EXPECT_EQ(sc.reads[0].rows, 50);
}

TEST(Closing, TheFormIsOnScreenWhileAnswersAreTyped) {
  for (bool rows_50 : {true, false}) {
    temp_dir dir;
    reset_console();
    scenario sc(typed_ahead{run_keys(rows_50 ? 'y' : 'n', empty_answers())});
    ASSERT_EQ(sc.run(formgen_entry), 0);
    const screen_copy& form = sc.reads[2].screen;
    EXPECT_TRUE(rows_50
                    ? same_cells(form, form_screen_50, form_screen_50_size)
                    : same_cells(form, form_screen_25, form_screen_25_size));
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
  scenario sc(typed_ahead{run_keys('y', empty_answers())});
  ASSERT_EQ(sc.run(formgen_entry), 0);
  const auto& delays = sc.host().delays;
  ASSERT_EQ(delays.size(), 4u * 64);
  for (int k = 0; k < 64; ++k) {
    EXPECT_EQ(delays[k], 30u);
    EXPECT_EQ(delays[64 + k], 30u);
    EXPECT_EQ(delays[128 + k], 60u);
    EXPECT_EQ(delays[192 + k], 100u);
  }
  uint8_t standard[256][3];
  load_standard_palette(standard);
  const auto& p = sc.host().palette_at_delay;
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
  ASSERT_EQ(sc.reads.size(), 2u + 13 + 1);
  EXPECT_EQ(sc.reads[0].palette[7 * 3], 1);
  for (std::size_t i = 2; i < sc.reads.size(); ++i)
    EXPECT_EQ(std::memcmp(sc.reads[i].palette.data(), standard, 192), 0) << i;
  // The form is on screen before the fade-in starts, and the palette was
  // black while it went in (the fade-out of 0 ms records no delay).
  EXPECT_EQ(sc.host().now_ms, 64u * (30 + 30 + 60 + 100));
}

TEST(Fades, TwentyFiveRowRunHasNoPaletteOperation) {
  temp_dir dir;
  reset_console();
  write_palette_entry(7, 1, 2, 3);
  scenario sc(typed_ahead{run_keys('n', empty_answers())});
  ASSERT_EQ(sc.run(formgen_entry), 0);
  EXPECT_TRUE(sc.host().delays.empty());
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
  scenario sc(typed_ahead{run_keys('y', empty_answers())});
  ASSERT_EQ(sc.run(formgen_entry), 0);
  uint8_t standard[256][3];
  load_standard_palette(standard);
  EXPECT_EQ(std::memcmp(saved_palette, standard, sizeof saved_palette), 0);
}

// --- Exit ---------------------------------------------------------------

TEST(Exit, ANormalRunEndsWithStatusZeroAndNoMessage) {
  for (char layout : {'y', 'n'}) {
    temp_dir dir;
    reset_console();
    scenario sc(typed_ahead{run_keys(layout, empty_answers())});
    EXPECT_EQ(sc.run(formgen_entry), 0);
    EXPECT_EQ(exit_message(), "");
    EXPECT_EQ(sc.host().keys_left(), 0u);
  }
}

}  // namespace
