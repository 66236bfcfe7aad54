// The SAUCE record read whole: every field, the comment block, what the
// flags say for the types that have text flags.
#include "art/readings/sauce.h"

#include <gtest/gtest.h>

#include "sauce_fixture.h"

namespace {

using sauce_fixture::fields;
using sauce_fixture::record;

TEST(Sauce, EveryFieldOfTheRecord) {
  fields f;
  f.title = "Bomb Queen";
  f.author = "knocturnal";
  f.group = "FUEL";
  f.date = "20171219";
  f.file_size = 0x01020304;
  f.data_type = 1;
  f.file_type = 2;
  f.info[0] = 160;
  f.info[1] = 0x1234;
  f.info[2] = 7;
  f.info[3] = 65535;
  f.flags = 0x13;
  f.font = "IBM VGA50 437";
  f.comments = {"first line", "second line  ", ""};
  const auto s = find_sauce("art\x1a" + record(f));
  ASSERT_TRUE(s);
  EXPECT_EQ(s->version, "00");
  EXPECT_EQ(s->title, "Bomb Queen");
  EXPECT_EQ(s->author, "knocturnal");
  EXPECT_EQ(s->group, "FUEL");
  EXPECT_EQ(s->date, "20171219");
  EXPECT_EQ(s->file_size, 0x01020304u);
  EXPECT_EQ(s->data_type, 1);
  EXPECT_EQ(s->file_type, 2);
  EXPECT_EQ(s->info[0], 160);
  EXPECT_EQ(s->info[1], 0x1234);
  EXPECT_EQ(s->info[2], 7);
  EXPECT_EQ(s->info[3], 65535);
  EXPECT_EQ(s->flags, 0x13);
  EXPECT_EQ(s->font, "IBM VGA50 437");
  EXPECT_EQ(s->comments,
            (std::vector<std::string>{"first line", "second line", ""}));
  EXPECT_EQ(s->comment_lines, 3);
  EXPECT_EQ(s->size, 128u + 5 + 3 * 64);
  EXPECT_EQ(sauce_type_name(*s), "Character/ANSiMation");
  EXPECT_EQ(sauce_width(*s), 160);
  EXPECT_EQ(sauce_height(*s), 0x1234);
}

// Fields padded with NULs as well as blanks; the font name ends at its NUL.
TEST(Sauce, PaddingAndTheFontsNul) {
  fields f;
  f.title = std::string("Title\0\0  \0", 10);
  f.font = std::string("IBM EGA\0junk", 12);
  const auto s = find_sauce(record(f));
  ASSERT_TRUE(s);
  EXPECT_EQ(s->title, "Title");
  EXPECT_EQ(s->font, "IBM EGA");
}

// A comment block counts only when it is there in full.
TEST(Sauce, ACommentBlockOnlyInFull) {
  fields f;
  f.comments = {"a", "b"};
  const std::string whole = record(f);
  const auto cut = find_sauce(whole.substr(10));
  ASSERT_TRUE(cut);
  EXPECT_TRUE(cut->comments.empty());
  EXPECT_EQ(cut->comment_lines, 0);
  EXPECT_EQ(cut->comment_lines_asked, 2);
  EXPECT_EQ(cut->size, 128u);
  // A record that says there are comments where there is no block.
  f.comments.clear();
  f.comment_lines = 4;
  const auto none = find_sauce(std::string(1000, 'x') + record(f));
  ASSERT_TRUE(none);
  EXPECT_EQ(none->comment_lines, 0);
  EXPECT_EQ(none->size, 128u);
  EXPECT_FALSE(find_sauce(record(f).substr(1)));
  EXPECT_FALSE(find_sauce("SAUCE00 too short"));
  EXPECT_FALSE(find_sauce(std::string(128, 'x')));
}

struct flags_case {
  const char* what;
  uint8_t data_type, file_type, flags;
  bool ice;
  sauce_spacing spacing;
  sauce_aspect aspect;
  int width;
};

TEST(Sauce, TheTextFlagsAndWidthByType) {
  const flags_case cases[] = {
      {"ANSi, iCE", 1, 1, 0x01, true, sauce_spacing::legacy,
       sauce_aspect::legacy, 80},
      {"ASCII, 8 pixels, stretched", 1, 0, 0x0A, false, sauce_spacing::eight,
       sauce_aspect::stretch, 80},
      {"ANSiMation, 9 pixels, square", 1, 2, 0x14, false, sauce_spacing::nine,
       sauce_aspect::square, 80},
      {"invalid spacing and aspect", 1, 1, 0x1E, false, sauce_spacing::legacy,
       sauce_aspect::legacy, 80},
      {"BinaryText: half the width in the file type", 5, 40, 0x03, true,
       sauce_spacing::eight, sauce_aspect::legacy, 80},
      {"RIP has no text flags", 1, 3, 0x0B, false, sauce_spacing::legacy,
       sauce_aspect::legacy, 0},
      {"XBin has its own", 6, 0, 0x01, false, sauce_spacing::legacy,
       sauce_aspect::legacy, 80},
      {"a bitmap", 2, 0, 0x01, false, sauce_spacing::legacy,
       sauce_aspect::legacy, 0},
  };
  for (const flags_case& c : cases) {
    SCOPED_TRACE(c.what);
    fields f;
    f.data_type = c.data_type;
    f.file_type = c.file_type;
    f.flags = c.flags;
    const auto s = find_sauce(record(f));
    ASSERT_TRUE(s);
    EXPECT_EQ(sauce_ice(*s), c.ice);
    EXPECT_EQ(sauce_letter_spacing(*s), c.spacing);
    EXPECT_EQ(sauce_aspect_ratio(*s), c.aspect);
    EXPECT_EQ(sauce_width(*s), c.width);
  }
}

TEST(Sauce, TypeNames) {
  fields f;
  for (const auto& [data, file, name] : {std::tuple{1, 0, "Character/ASCII"},
                                         {1, 4, "Character/PCBoard"},
                                         {1, 8, "Character/TundraDraw"},
                                         {1, 9, "Character/file type 9"},
                                         {5, 80, "BinaryText"},
                                         {6, 0, "XBin"},
                                         {0, 0, "None"},
                                         {42, 0, "data type 42"}}) {
    f.data_type = static_cast<uint8_t>(data);
    f.file_type = static_cast<uint8_t>(file);
    EXPECT_EQ(sauce_type_name(*find_sauce(record(f))), name);
  }
}

}  // namespace
