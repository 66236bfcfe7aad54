// qorart html: the page read back into cells is the picture; it is one
// self-contained page with every character escaped.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <regex>

#include "art/writers/html_writer.h"
#include "art_support.h"
#include "console/cp437.h"
#include "console/utf8.h"
#include "support/temp_dir.h"

using namespace art_support;

namespace {

#define E "\x1b"

std::string html_of(const picture& p, const std::string& title) {
  return written_by([&](std::FILE* out) {
    EXPECT_TRUE(write_html(out, whole_picture(p), title));
  });
}

// The colour of each class the style sheet defines.
std::map<std::string, rgb> class_colours(const std::string& page) {
  std::map<std::string, rgb> colours;
  const std::regex rule(R"(\.([fb]\d+)\{(color|background):#([0-9a-f]{6})\})");
  for (auto it = std::sregex_iterator(page.begin(), page.end(), rule);
       it != std::sregex_iterator(); ++it) {
    const unsigned long v = std::strtoul((*it)[3].str().c_str(), nullptr, 16);
    colours[(*it)[1]] = {static_cast<int>(v >> 16),
                         static_cast<int>((v >> 8) & 255),
                         static_cast<int>(v & 255)};
  }
  return colours;
}

// The grid read back: rows of spans, each naming its foreground, its
// background and whether it blinks, around escaped glyphs.
cells parse_html(const std::string& page, bool ice) {
  const std::map<std::string, rgb> colours = class_colours(page);
  cells out;
  const auto start = page.find("<pre>") + 5, end = page.find("</pre>");
  std::string grid = page.substr(start, end - start);
  const std::regex span(R"(<span class="(f\d+) (b\d+)( k)?">([^<]*)</span>)");
  std::size_t row_start = 0;
  while (row_start < grid.size()) {
    const std::size_t row_end = grid.find('\n', row_start);
    const std::string row = grid.substr(row_start, row_end - row_start);
    row_start = row_end + 1;
    std::string rest = std::regex_replace(row, span, "");
    EXPECT_EQ(rest, "") << "not a run of spans: " << row;
    int columns = 0;
    for (auto it = std::sregex_iterator(row.begin(), row.end(), span);
         it != std::sregex_iterator(); ++it) {
      const int fg = colour_number(colours.at((*it)[1]));
      const int bg = colour_number(colours.at((*it)[2]));
      const bool blink = (*it)[3].matched;
      EXPECT_TRUE(fg >= 0 && bg >= 0);
      std::string text = (*it)[4];
      EXPECT_EQ(text.find_first_of(">\""), std::string::npos) << text;
      for (const auto& [entity, ch] :
           {std::pair{"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}}) {
        for (auto at = text.find(entity); at != std::string::npos;
             at = text.find(entity))
          text.replace(at, std::strlen(entity), ch);
      }
      for (auto at = text.find("&amp;"); at != std::string::npos;
           at = text.find("&amp;", at + 1))
        text.replace(at, 5, "&");
      for (const char32_t cp : utf8_to_u32(text)) {
        EXPECT_FALSE(cp < 0x20 || cp == 0x7F) << "control byte in the page";
        // The page's font shows a glyph whose character another has (0
        // beside the space) at U+E000 and the glyph's number.
        out.push_back(static_cast<uint8_t>(
            cp >= 0xE000 && cp < 0xE100 ? cp - 0xE000 : unicode_to_cp437(cp)));
        out.push_back(static_cast<uint8_t>(
            fg | (ice ? bg << 4 : bg << 4 | (blink ? 0x80 : 0))));
        ++columns;
      }
    }
    EXPECT_EQ(columns, 80);
  }
  return out;
}

const std::string art = std::string(1, '\0') +
                        "<b>&amp; \"quoted\" 'single'\r\n" E
                        "[5;1;32;44mblink" E "[0m " E
                        "[7mrev\x01\x7f\xdb\xb0\r\n" E "[1;5;47m&lt;\x1b[0m";

class HtmlPicture : public testing::Test {
 protected:
  temp_dir dir;
};

TEST_F(HtmlPicture, ReadsBackAsThePicture) {
  for (const bool ice : {false, true}) {
    SCOPED_TRACE(ice ? "ice" : "blink");
    const picture p = draw(art, {.ice = ice});
    EXPECT_TRUE(
        same_cells(parse_html(html_of(p, "ART.ANS"), ice), cells_of(p)));
  }
}

TEST_F(HtmlPicture, OnePageWithNothingFromOutside) {
  const std::string whole = html_of(draw(art), "ART.ANS");
  EXPECT_EQ(whole.rfind("<!DOCTYPE html>\n", 0), 0u);
  EXPECT_NE(whole.find("<meta charset=\"utf-8\">"), std::string::npos);
  // The page's own font, in the page: a TrueType font (its first bytes
  // 00 01 00 00) in a data URL, and the face's licence in a comment.
  std::smatch m;
  ASSERT_TRUE(std::regex_search(
      whole, m,
      std::regex(
          R"(@font-face\{font-family:"qorart cells";src:url\(data:font/ttf;base64,([A-Za-z0-9+/=]+)\) format\("truetype"\)\})")));
  EXPECT_EQ(m[1].str().substr(0, 6), "AAEAAA");
  EXPECT_NE(whole.find("<!-- The page's font: Glyphs of the fonts-pc face Px "
                       "IBM VGA9 (The Ultimate Oldschool PC Font Pack), (c) "
                       "2015-2016 VileR, licensed under CC BY-SA 4.0 "
                       "International. -->"),
            std::string::npos);
  const std::string page = std::regex_replace(
      whole, std::regex(R"(url\(data:font/ttf;base64,[A-Za-z0-9+/=]+\))"), "");
  for (const char* outside : {"<script", "<link", "<img", "src=", "href=",
                              "url(", "@import", "http:", "https:", "//"})
    EXPECT_EQ(page.find(outside), std::string::npos) << outside;
  // The page's font and nothing else; a line exactly a cell high.
  ASSERT_TRUE(std::regex_search(
      page, m, std::regex(R"(pre\{[^}]*font-family:([^;]*);)")));
  EXPECT_EQ(m[1].str(), "\"qorart cells\"");
  ASSERT_TRUE(std::regex_search(
      page, m, std::regex(R"(font-size:(\d+)px;line-height:(\d+)px)")));
  EXPECT_EQ(m[1], m[2]);
  // Blinking runs blink, at the VGA's rate; not with ice.
  EXPECT_NE(page.find(".k{animation:k .457s step-end infinite}"),
            std::string::npos);
  EXPECT_NE(page.find(" k\">blink<"), std::string::npos);
  EXPECT_EQ(html_of(draw(art, {.ice = true}), "ART.ANS").find(" k\""),
            std::string::npos);
}

TEST_F(HtmlPicture, TitleIsEscaped) {
  const std::string page =
      html_of(draw("x"), std::string("a<b>&\"c\x1b[2J\x07.ans"));
  EXPECT_NE(page.find("<title>a&lt;b&gt;&amp;&quot;c?[2J?.ans</title>"),
            std::string::npos);
}

}  // namespace
