// The packed picture: cells packed and back, rows drawn and moved, the
// limit, rows spilled to a sink; and the glyphs of a picture's font.
#include "art/picture/packed_picture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "art/picture/picture_glyphs.h"

namespace {

// The glyphs of each row a sink was given, as text.
class rows_taken final : public picture_sink {
 public:
  void begin(const picture& looks) override {
    width = looks.width;
    ++begun;
  }
  void put_row(const picture_cell* cells) override {
    std::string text;
    for (int x = 0; x < width; ++x) text += static_cast<char>(cells[x].glyph());
    rows.push_back(text);
  }
  int width = 0, begun = 0;
  std::vector<std::string> rows;
};

std::vector<std::string> rows_of(const packed_picture& p) {
  rows_taken t;
  t.begin(p.looks());
  for (int r = 0; r < p.rows(); ++r) t.put_row(p.row(r));
  return t.rows;
}

void put(packed_picture& p, int y, const std::string& text) {
  uint32_t* row = p.row_to_draw(y);
  ASSERT_NE(row, nullptr);
  for (std::size_t x = 0; x < text.size(); ++x)
    row[x] = pack_cell({static_cast<uint16_t>(text[x]), 7, 0});
}

TEST(PackedPicture, CellsPackAndComeBack) {
  for (const picture_cell c :
       {picture_cell{' ', 7, 0},
        picture_cell{511 | picture_cell::blink_bit, 2047, 2047},
        picture_cell{0, 0, 0}, picture_cell{0x1DB, 15, 1234}})
    EXPECT_EQ(unpack_cell(pack_cell(c)), c);
  EXPECT_EQ(unpack_cell(packed_blank), (picture_cell{' ', 7, 0}));
}

TEST(PackedPicture, RowsAreMadeDownToTheOneDrawn) {
  packed_picture p(3, 5);
  EXPECT_EQ(p.rows(), 0);
  EXPECT_EQ(p.packed_row(0), nullptr);
  put(p, 2, "abc");
  EXPECT_EQ(rows_of(p), (std::vector<std::string>{"   ", "   ", "abc"}));
  EXPECT_FALSE(p.looks().cut);
  EXPECT_EQ(p.row_to_draw(5), nullptr);
  EXPECT_TRUE(p.looks().cut);
  EXPECT_EQ(p.rows(), 3);
}

TEST(PackedPicture, RowsInsertedAndDeleted) {
  packed_picture p(1, 4);
  for (int y = 0; y < 3; ++y)
    put(p, y, std::string(1, static_cast<char>('a' + y)));
  p.insert_rows(1, 1, pack_cell({'-', 7, 0}));
  EXPECT_EQ(rows_of(p), (std::vector<std::string>{"a", "-", "b", "c"}));
  EXPECT_FALSE(p.looks().cut);
  // Past the limit the last rows are lost.
  p.insert_rows(0, 2, pack_cell({'+', 7, 0}));
  EXPECT_EQ(rows_of(p), (std::vector<std::string>{"+", "+", "a", "-"}));
  EXPECT_TRUE(p.looks().cut);
  p.delete_rows(1, 2);
  EXPECT_EQ(rows_of(p), (std::vector<std::string>{"+", "-"}));
  p.delete_rows(1, 10);
  EXPECT_EQ(rows_of(p), (std::vector<std::string>{"+"}));
  // Below the last row there is nothing to move.
  p.insert_rows(3, 1, packed_blank);
  p.delete_rows(3, 1);
  EXPECT_EQ(p.rows(), 1);
}

// With a spill, the top rows go to the sink as rows further down are
// drawn, rows between never drawn as blank ones, until the limit.
TEST(PackedPicture, RowsSpillFromTheTop) {
  packed_picture p(2, 4);
  rows_taken out;
  p.spill_to(out, 100);
  EXPECT_EQ(out.begun, 1);
  for (int y = 0; y < 4; ++y) put(p, y, std::to_string(y) + "!");
  EXPECT_TRUE(out.rows.empty());
  put(p, 4, "4!");
  EXPECT_EQ(out.rows, (std::vector<std::string>{"0!"}));
  EXPECT_EQ(p.first_row(), 1);
  EXPECT_EQ(p.end_row(), 5);
  // A row spilled is no longer drawn on.
  EXPECT_EQ(p.row_to_draw(0), nullptr);
  put(p, 20, "xx");
  EXPECT_EQ(p.first_row(), 17);
  put(p, 18, "yy");
  p.flush();
  EXPECT_EQ(out.rows, (std::vector<std::string>{
                          "0!", "1!", "2!", "3!", "4!", "  ", "  ",
                          "  ", "  ", "  ", "  ", "  ", "  ", "  ",
                          "  ", "  ", "  ", "  ", "yy", "  ", "xx"}));
  EXPECT_FALSE(p.looks().cut);
  EXPECT_EQ(p.row_to_draw(100), nullptr);
  EXPECT_TRUE(p.looks().cut);
}

TEST(PackedPicture, AsASinkRowsAreAddedBelow) {
  packed_picture p(80, 2);
  picture looks;
  looks.width = 2;
  looks.palette = {{1, 2, 3}};
  looks.dos_aspect = true;
  p.begin(looks);
  const picture_cell row[2] = {{'a', 0, 0}, {'b', 0, 0}};
  for (int i = 0; i < 3; ++i) p.put_row(row);
  EXPECT_EQ(rows_of(p), (std::vector<std::string>{"ab", "ab"}));
  EXPECT_TRUE(p.looks().cut);
  EXPECT_TRUE(p.looks().dos_aspect);
  EXPECT_EQ(p.looks().palette, looks.palette);
}

// The table of every glyph's rows is glyph_row's, for a face and for an
// own font; an own font that is not what it says leaves the face.
TEST(PictureGlyphs, TheTableHoldsEveryGlyphsRows) {
  picture_font ega;
  ega.face = glyph_face::ega8;
  picture_font own;
  own.count = 256;
  own.height = 3;
  for (int i = 0; i < 256 * 3; ++i) own.own.push_back(static_cast<uint8_t>(i));
  for (const picture_font& f : {ega, own}) {
    const picture_glyphs table(f);
    EXPECT_EQ(table.width(), cell_size(f).width);
    EXPECT_EQ(table.height(), cell_size(f).height);
    for (int g = 0; g < 512; ++g)
      for (int y = 0; y < table.height(); ++y)
        ASSERT_EQ(table.bits(g, y), glyph_row(f, g, y)) << g << "," << y;
  }
  EXPECT_EQ(cell_size(ega).height, 14);
  own.own.resize(100);
  EXPECT_FALSE(has_own_glyphs(own));
  EXPECT_EQ(picture_glyphs(own).height(), 16);
  EXPECT_EQ(glyph_row(own, 'A', 3), glyph_bits(glyph_face::vga9, 'A', 3));
}

}  // namespace
