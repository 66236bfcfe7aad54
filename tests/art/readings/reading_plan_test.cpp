// What qorart does with a file: the reading by name, the format by name,
// option and SAUCE type, and SAUCE's suggestions unless an option says
// otherwise.
#include "art/readings/reading_plan.h"

#include <gtest/gtest.h>

#include "sauce_fixture.h"

namespace {

using sauce_fixture::fields;

struct planned {
  std::string path;
  std::optional<fields> sauce = {};
  reading_choices choices = {};
};

reading_plan plan(const planned& p, uint64_t size = 1000) {
  std::optional<sauce_record> s;
  if (p.sauce) s = find_sauce(sauce_fixture::record(*p.sauce));
  return plan_reading(p.path, size, s, s ? 26 : -1, p.choices);
}

TEST(ReadingPlan, TheGalleryReadsThePacksNamesTheSceneTheRest) {
  for (const char* name : {"AF-CITY.QOR", "dir/af-city.qor", "x.Qor",
                           "QOR-1193.NFO", "pack/qor-1193.mem", "QOR-1193.SIT"})
    EXPECT_EQ(plan({name}).reading, art_reading::gallery) << name;
  for (const char* name : {"ART.ANS", "QOR", "x.QOR.ANS", "QOR-1194.NFO",
                           "README.TXT", "X.BIN", "QOR-1193.NFO/ART"})
    EXPECT_EQ(plan({name}).reading, art_reading::scene) << name;
  EXPECT_EQ(plan({"ART.ANS", {}, {.reading = art_reading::gallery}}).reading,
            art_reading::gallery);
  EXPECT_EQ(plan({"A.QOR", {}, {.reading = art_reading::scene}}).reading,
            art_reading::scene);
}

TEST(ReadingPlan, FormatByExtensionThenSauceTypeOrOption) {
  struct format_case {
    const char* path;
    std::optional<fields> sauce;
    std::optional<art_format> option;
    art_format want;
  };
  fields xbin;
  xbin.data_type = 6;
  fields binary;
  binary.data_type = 5;
  binary.file_type = 80;
  fields tundra;
  tundra.file_type = 8;
  fields pcboard;
  pcboard.file_type = 4;
  const format_case cases[] = {
      {"A.ANS", {}, {}, art_format::ansi},
      {"A.asc", {}, {}, art_format::ansi},
      {"A.NFO", {}, {}, art_format::ansi},
      {"A.bin", {}, {}, art_format::binary_text},
      {"A.XB", {}, {}, art_format::xbin},
      {"a.adf", {}, {}, art_format::artworx},
      {"A.IDF", {}, {}, art_format::icedraw},
      {"A.PCB", {}, {}, art_format::pcboard},
      {"A.tnd", {}, {}, art_format::tundra},
      {"NONAME", xbin, {}, art_format::xbin},
      {"A.ANS", binary, {}, art_format::binary_text},
      {"A.ANS", tundra, {}, art_format::tundra},
      {"A.TXT", pcboard, {}, art_format::pcboard},
      {"A.BIN", xbin, {}, art_format::binary_text},
      {"A.BIN", {}, art_format::ansi, art_format::ansi},
      {"A.ANS", xbin, art_format::icedraw, art_format::icedraw},
  };
  for (const format_case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(plan({c.path, c.sauce, {.format = c.option}}).format, c.want);
  }
  // -t takes the names and the extensions.
  EXPECT_EQ(format_named("xbin"), art_format::xbin);
  EXPECT_EQ(format_named("XB"), art_format::xbin);
  EXPECT_EQ(format_named("tundradraw"), art_format::tundra);
  EXPECT_EQ(format_named("ans"), art_format::ansi);
  EXPECT_EQ(format_named("rip"), std::nullopt);
  for (art_format f :
       {art_format::ansi, art_format::binary_text, art_format::xbin,
        art_format::artworx, art_format::icedraw, art_format::pcboard,
        art_format::tundra})
    EXPECT_EQ(format_named(format_name(f)), f);
}

TEST(ReadingPlan, SauceSuggestsOptionsDecide) {
  fields f;
  f.info[0] = 132;
  f.flags = 0x01 | 0x02 | 0x08;  // iCE, 8 pixels, stretched
  f.font = "IBM VGA";
  const reading_plan suggested = plan({"A.ANS", f});
  EXPECT_EQ(suggested.width, 132);
  EXPECT_TRUE(suggested.ice);
  EXPECT_EQ(suggested.face, glyph_face::vga8);
  EXPECT_TRUE(suggested.dos_aspect);
  EXPECT_TRUE(suggested.font_missing.empty());

  const reading_plan overridden =
      plan({"A.ANS", f, {.width = 40, .face = glyph_face::vga9}});
  EXPECT_EQ(overridden.width, 40);
  EXPECT_EQ(overridden.face, glyph_face::vga9);
  EXPECT_EQ(overridden.nine_wide, true);

  const reading_plan ignored = plan({"A.ANS", f, {.no_sauce = true}});
  EXPECT_EQ(ignored.width, 80);
  EXPECT_FALSE(ignored.ice);
  EXPECT_EQ(ignored.face, glyph_face::vga9);
  EXPECT_FALSE(ignored.dos_aspect);
  EXPECT_TRUE(ignored.sauce.has_value());

  // The gallery takes nothing from SAUCE.
  const reading_plan gallery = plan({"A.QOR", f});
  EXPECT_EQ(gallery.width, 80);
  EXPECT_FALSE(gallery.ice);
  EXPECT_EQ(gallery.face, glyph_face::vga9);
  EXPECT_FALSE(gallery.dos_aspect);
  EXPECT_TRUE(plan({"A.QOR", f, {.ice = true}}).gallery.ice);

  // Widths SAUCE cannot mean are the default.
  f.info[0] = 0;
  EXPECT_EQ(plan({"A.ANS", f}).width, 80);
  f.info[0] = 5000;
  EXPECT_EQ(plan({"A.ANS", f}).width, 80);
  // BinaryText's width is twice its file type; without one the format's.
  fields binary;
  binary.data_type = 5;
  binary.file_type = 30;
  EXPECT_EQ(plan({"A.BIN", binary}).width, 60);
  EXPECT_EQ(plan({"A.BIN"}).width, 0);
}

TEST(ReadingPlan, TheFaceFromTheFontName) {
  struct font_case {
    std::string font;
    uint8_t flags;
    glyph_face face;
    bool missing;
  };
  const font_case cases[] = {
      {"", 0, glyph_face::vga9, false},
      {"IBM VGA", 0, glyph_face::vga9, false},
      {"IBM VGA 437", 0x02, glyph_face::vga8, false},
      {"ibm vga", 0, glyph_face::vga9, false},
      {"IBM VGA50", 0, glyph_face::vga9x8, false},
      {"IBM VGA50 437", 0x02, glyph_face::cga, false},
      {"IBM EGA", 0, glyph_face::ega8, false},
      {"IBM EGA 437", 0x04, glyph_face::ega9, false},
      {"IBM EGA43", 0, glyph_face::cga, false},
      {"IBM EGA43 437", 0x04, glyph_face::vga9x8, false},
      {"IBM VGA 850", 0, glyph_face::vga9, true},
      {"Amiga Topaz 1+", 0x02, glyph_face::vga8, true},
  };
  for (const font_case& c : cases) {
    SCOPED_TRACE(c.font);
    fields f;
    f.font = c.font;
    f.flags = c.flags;
    const reading_plan p = plan({"A.ANS", f});
    EXPECT_EQ(p.face, c.face);
    EXPECT_EQ(p.font_missing, c.missing ? c.font : "");
  }
}

// The text ends before the record, at the end of file byte, or sooner
// where SAUCE's file size says so; without a record at the file's end.
TEST(ReadingPlan, WhereTheTextEnds) {
  fields f;
  const uint64_t record = 128;
  EXPECT_EQ(plan({"A.ANS", f}, 1000).data_size, 1000 - record - 1);
  EXPECT_EQ(plan({"A.ANS", f}, 1000).text_size, 1000 - record - 1);
  f.file_size = 500;
  EXPECT_EQ(plan({"A.ANS", f}, 1000).text_size, 500u);
  f.file_size = 5000;
  EXPECT_EQ(plan({"A.ANS", f}, 1000).text_size, 1000 - record - 1);
  EXPECT_EQ(plan({"A.ANS"}, 1000).data_size, 1000u);
  EXPECT_EQ(plan({"A.ANS"}, 1000).text_size, UINT64_MAX);
  EXPECT_EQ(plan({"A.ANS", f, {.no_sauce = true}}, 1000).text_size, UINT64_MAX);
}

}  // namespace
