// QOR_REQ.FRM as whole runs of formgen write it, compared byte for byte.
#include "formgen/form_file.h"

#include <gtest/gtest.h>

#include <string>

#include "formgen/formgen.h"
#include "formgen_support.h"
#include "support/scenario.h"
#include "support/temp_dir.h"

namespace {

using namespace formgen_test;

// Feeds formgen the scripted keys of a whole run and compares the file it leaves with text that
// expected_file builds separately. The helpers all, at_capacity and numbered make the 13 answers,
// which go through run_keys into the keyboard script and through expected_file into the wanted
// bytes. Each run starts on a reset console, because the program's state is global and would carry
// over. The table runs its cases in both layouts; the single tests cover sizes, line ends,
// replacing an older file and the moment each line is written.
struct file_case {
  const char* name;
  answer_list answers;
};

answer_list all(const std::string& text) {
  answer_list a;
  a.fill(text);
  return a;
}

// Fills each field to its exact limit with a letter of its own, from 35 times A in the first to 80
// times M in the last, so a lost last character or a swapped line shows in the comparison.
answer_list at_capacity() {
  answer_list a;
  for (int i = 0; i < 13; ++i)
    a[i] = std::string(capacities[i], static_cast<char>('A' + i));
  return a;
}

answer_list numbered() {
  answer_list a;
  for (int i = 0; i < 13; ++i) a[i] = "answer " + std::to_string(i + 1);
  return a;
}

// The 104 characters of LongerThanCapacity exceed the largest limit, 80, so no field keeps its
// tail. The cases with spaces hold that nothing is trimmed. Two literals are split after \xA4 and
// \xA5 because a hex escape takes in every hex digit that follows, and the letter a is one.
const file_case file_cases[] = {
    {"AllEmpty", all("")},
    {"AllAtCapacity", at_capacity()},
    {"LongerThanCapacity", all(std::string(100, 'x') + "tail")},
    {"OnlySpaces", all("   ")},
    {"TrailingSpaces",
     {"Dusk Arcade  ", " WWIV ", "yes ", "Marlow   ", "", "1-555-0100 ",
      "2400 ", " 340 MB", "FidoNet ", "", "none  ", "   ", "last "}},
    {"CodePage437Bytes",
     {"Casa Pe\xA4"
      "a",
      "\x82l\x82gance", "S\xA1",
      "\xA5"
      "ando",
      "\xE1", "\xB0\xB1\xB2\xDB", "", "\xFF\xFE", "", "", "", "\x80\x9A", ""}},
    {"Numbered", numbered()},
};

// gtest finds this by argument-dependent lookup and prints a failing case by name instead of as
// raw bytes.
void PrintTo(const file_case& c, std::ostream* os) { *os << c.name; }

class FormFileWhole : public testing::TestWithParam<file_case> {};

TEST_P(FormFileWhole, FiftyRowVariant) {
  temp_dir dir;
  reset_console();
  scenario sc(typed_ahead{run_keys('y', GetParam().answers)});
  ASSERT_EQ(sc.run(formgen_entry), 0);
  EXPECT_EQ(temp_dir::read(form_file_name),
            expected_file(true, GetParam().answers));
}

TEST_P(FormFileWhole, TwentyFiveRowVariant) {
  temp_dir dir;
  reset_console();
  scenario sc(typed_ahead{run_keys('n', GetParam().answers)});
  ASSERT_EQ(sc.run(formgen_entry), 0);
  EXPECT_EQ(temp_dir::read(form_file_name),
            expected_file(false, GetParam().answers));
}

INSTANTIATE_TEST_SUITE_P(Answers, FormFileWhole, testing::ValuesIn(file_cases),
                         [](const auto& tp) {
                           return std::string(tp.param.name);
                         });

TEST(FormFile, SizesOfTheEmptyAndTheFullForm) {
  // Full minus empty is 600 in both layouts, 965 - 365 and 1019 - 419, which is the sum of the 13
  // capacities.
  struct {
    char layout;
    answer_list answers;
    std::size_t size;
  } const cases[] = {
      {'y', all(""), 365},
      {'n', all(""), 419},
      {'y', at_capacity(), 965},
      {'n', at_capacity(), 1019},
  };
  for (const auto& c : cases) {
    temp_dir dir;
    reset_console();
    scenario sc(typed_ahead{run_keys(c.layout, c.answers)});
    ASSERT_EQ(sc.run(formgen_entry), 0);
    EXPECT_EQ(temp_dir::read(form_file_name).size(), c.size) << c.layout;
  }
}

TEST(FormFile, EmptyFormHasNoEndOfFileMarkAndEndsInALineEnd) {
  temp_dir dir;
  reset_console();
  scenario sc(typed_ahead{run_keys('n', all(""))});
  ASSERT_EQ(sc.run(formgen_entry), 0);
  const std::string f = temp_dir::read(form_file_name);
  ASSERT_GE(f.size(), 4u);
  EXPECT_EQ(f.find('\x1A'), std::string::npos);
  // The last two answers have no label, so when empty they leave just their two line ends. The
  // size check above keeps f.size() - 4 from wrapping around.
  EXPECT_EQ(f.substr(f.size() - 4), "\r\n\r\n");
  // Every line feed is the end of a CR LF pair.
  for (std::size_t i = 0; i < f.size(); ++i)
    if (f[i] == '\n') {
      EXPECT_EQ(f[i - 1], '\r') << i;
    }
}

TEST(FormFile, ASecondRunLeavesOnlyItsOwnVariant) {
  temp_dir dir;
  // The longer form goes first, so leftovers would show: 965 bytes are followed by 527, and 1019
  // by 473.
  const answer_list first = at_capacity();
  const answer_list second = numbered();
  for (char order : {'y', 'n'}) {
    const char other = order == 'y' ? 'n' : 'y';
    reset_console();
    scenario a(typed_ahead{run_keys(order, first)});
    ASSERT_EQ(a.run(formgen_entry), 0);
    reset_console();
    scenario b(typed_ahead{run_keys(other, second)});
    ASSERT_EQ(b.run(formgen_entry), 0);
    EXPECT_EQ(temp_dir::read(form_file_name),
              expected_file(other == 'y', second));
  }
}

TEST(FormFile, AnExistingFileOfAnyCaseIsReplaced) {
  temp_dir dir;
  temp_dir::write("qor_req.frm", std::string(5000, 'z'));
  reset_console();
  scenario sc(typed_ahead{run_keys('n', numbered())});
  ASSERT_EQ(sc.run(formgen_entry), 0);
  EXPECT_EQ(temp_dir::read("qor_req.frm"), expected_file(false, numbered()));
}

// The file grows line by line: at the read of each answer's first key, the
// lines of every earlier answer are there and nothing more.
TEST(FormFile, EachLineIsWrittenAsSoonAsItsAnswerIsRead) {
  for (char layout : {'y', 'n'}) {
    temp_dir dir;
    reset_console();
    const answer_list answers = numbered();
    scenario sc(typed_ahead{run_keys(layout, answers)});
    const std::string whole = expected_file(layout == 'y', answers);
    const std::size_t header = layout == 'y' ? 5 : 4;
    // Reads 0 and 1 are the question; then each answer's keys.
    std::vector<std::size_t> first_read(13);
    // An answer takes its characters plus an Enter: "answer 1" is 9 reads, so field 2 starts at
    // read 11 and the closing prompt at read 123.
    std::size_t index = 2;
    for (int i = 0; i < 13; ++i) {
      first_read[i] = index;
      index += answers[i].size() + 1;
    }
    const std::size_t closing_read = index;
    std::vector<std::string> seen(14);
    // The file is sampled while the run waits for a key. A read that never comes leaves its entry
    // empty, which fails below, since the header lines are expected even at field 1.
    sc.at_read = [&](std::size_t read) {
      for (int i = 0; i < 13; ++i)
        if (read == first_read[i]) seen[i] = temp_dir::read(form_file_name);
      if (read == closing_read) seen[13] = temp_dir::read(form_file_name);
    };
    ASSERT_EQ(sc.run(formgen_entry), 0);
    auto first_lines = [&](std::size_t n) {
      std::size_t pos = 0;
      // Stepping past each CR LF keeps it in the result: for 'y' the first pair is at 1, so one
      // line is the first 3 bytes.
      for (std::size_t k = 0; k < n; ++k) pos = whole.find("\r\n", pos) + 2;
      return whole.substr(0, pos);
    };
    for (int i = 0; i < 13; ++i) {
      // Fields 12 and 13 go out with the free-text block after field 13.
      const std::size_t written = header + std::min(i, 11);
      EXPECT_EQ(seen[i], first_lines(written)) << layout << " field " << i + 1;
    }
    EXPECT_EQ(seen[13], whole) << layout;
  }
}

}  // namespace
