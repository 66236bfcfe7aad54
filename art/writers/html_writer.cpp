#include "art/writers/html_writer.h"

#include <bitset>
#include <string>
#include <vector>

#include "art/picture/picture_glyphs.h"
#include "art/writers/html_font.h"
#include "console/utf8.h"

namespace {

constexpr char page_head[] =
    "<!DOCTYPE html>\n"
    "<html>\n"
    "<head>\n"
    "<meta charset=\"utf-8\">\n"
    "<meta name=\"generator\" content=\"qorart " QOR_VERSION
    "\">\n"
    "<title>";

constexpr char page_body[] = "</style>\n</head>\n<body><pre>";
constexpr char page_end[] = "</pre></body>\n</html>\n";

// Bytes as base64, for the font in a data URL.
std::string base64(std::string_view bytes) {
  constexpr char digits[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    uint32_t v = static_cast<uint8_t>(bytes[i]) << 16;
    if (i + 1 < bytes.size()) v |= static_cast<uint8_t>(bytes[i + 1]) << 8;
    if (i + 2 < bytes.size()) v |= static_cast<uint8_t>(bytes[i + 2]);
    out += digits[v >> 18];
    out += digits[v >> 12 & 63];
    out += i + 1 < bytes.size() ? digits[v >> 6 & 63] : '=';
    out += i + 2 < bytes.size() ? digits[v & 63] : '=';
  }
  return out;
}

void put_hex_colour(std::string& s, const rgb8& c) {
  constexpr char digits[] = "0123456789abcdef";
  s += '#';
  for (uint8_t v : {c.red, c.green, c.blue}) {
    s += digits[v >> 4];
    s += digits[v & 15];
  }
}

// Text as HTML: the characters with a meaning escaped, control bytes (a
// file name may hold them) shown as '?'.
void put_escaped(std::string& s, std::string_view text) {
  for (char ch : text) {
    switch (ch) {
      case '<':
        s += "&lt;";
        break;
      case '>':
        s += "&gt;";
        break;
      case '&':
        s += "&amp;";
        break;
      case '"':
        s += "&quot;";
        break;
      default:
        s += static_cast<unsigned char>(ch) < 0x20 || ch == 0x7F ? '?' : ch;
    }
  }
}

// One row: a span for each run of cells that look the same, each glyph as
// the character the page's font shows it for.
void put_row(std::string& s, const picture_cell* cells, int width,
             const web_font& font) {
  struct looks {
    int fg, bg;
    bool blink;
    bool operator==(const looks&) const = default;
  };
  looks open = {-1, -1, false};
  for (int x = 0; x < width; ++x) {
    const picture_cell& c = cells[x];
    const looks now = {c.fg, c.bg, c.blinks()};
    if (!(now == open)) {
      if (open.fg >= 0) s += "</span>";
      s += "<span class=\"f";
      s += std::to_string(now.fg);
      s += " b";
      s += std::to_string(now.bg);
      if (now.blink) s += " k";
      s += "\">";
      open = now;
    }
    char glyph[4];
    put_escaped(s, std::string_view(
                       glyph, utf8_encode(font.code_point[c.glyph()], glyph)));
  }
  s += "</span>\n";
}

}  // namespace

bool write_html(std::FILE* out, const picture_source& source,
                std::string_view title) {
  const picture& looks = source.looks();
  // The text colours always, and the others the cells use; the glyphs the
  // cells use, for the page's font.
  std::vector<bool> used(looks.palette.size());
  for (std::size_t c = 0; c < used.size() && c < 16; ++c) used[c] = true;
  std::bitset<512> glyphs;
  for (int r = 0; r < source.rows(); ++r) {
    const picture_cell* row = source.row(r);
    for (int x = 0; x < looks.width; ++x) {
      used[row[x].fg] = used[row[x].bg] = true;
      glyphs.set(static_cast<std::size_t>(row[x].glyph()));
    }
  }
  const web_font font = build_web_font(looks.font, glyphs);

  std::string s = page_head;
  put_escaped(s, title);
  // The font's licence where a reader of the page's source sees it; "--"
  // would end the comment.
  std::string licence = font.licence;
  for (auto at = licence.find("--"); at != std::string::npos;
       at = licence.find("--"))
    licence.replace(at, 2, "- -");
  s += "</title>\n<!-- The page's font: " + licence + " -->\n";
  // The font drawn from the picture's own glyphs, a cell wide and a cell
  // high, so that block characters join and nothing depends on the fonts
  // a reader has.
  s += "<style>\n@font-face{font-family:\"qorart cells\";src:url(data:font/"
       "ttf;base64," +
       base64(font.truetype) +
       ") format(\"truetype\")}\n"
       "body{margin:0;background:#000}\n"
       "pre{margin:0;padding:0;font-family:\"qorart cells\";";
  const std::string size = std::to_string(cell_size(looks.font).height) + "px";
  s += "font-size:" + size + ";line-height:" + size +
       ";white-space:pre}\n"
       // The VGA's text blink: 16 frames of 70 Hz shown, 16 hidden.
       ".k{animation:k .457s step-end infinite}\n"
       "@keyframes k{50%{color:transparent}}\n";
  for (std::size_t c = 0; c < used.size(); ++c) {
    if (!used[c]) continue;
    s += ".f" + std::to_string(c) + "{color:";
    put_hex_colour(s, looks.palette[c]);
    s += "}.b" + std::to_string(c) + "{background:";
    put_hex_colour(s, looks.palette[c]);
    s += "}\n";
  }
  s += page_body;
  for (int r = 0; r < source.rows(); ++r) {
    put_row(s, source.row(r), looks.width, font);
    if (s.size() >= 1 << 16) {
      std::fwrite(s.data(), 1, s.size(), out);
      s.clear();
    }
  }
  s += page_end;
  std::fwrite(s.data(), 1, s.size(), out);
  return std::fflush(out) == 0 && !std::ferror(out);
}
