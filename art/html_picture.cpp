#include "art/html_picture.h"

#include <string>

#include "art/drawing.h"
#include "console/cp437.h"

namespace {

// The PC faces first, where the reader has them installed; block
// characters join because each line is exactly a cell high.
constexpr char page_head[] =
    "<!DOCTYPE html>\n"
    "<html>\n"
    "<head>\n"
    "<meta charset=\"utf-8\">\n"
    "<meta name=\"generator\" content=\"qorart " QOR_VERSION
    "\">\n"
    "<title>";

constexpr char page_style[] =
    "</title>\n"
    "<style>\n"
    "body{margin:0;background:#000}\n"
    "pre{margin:0;padding:0;font-family:\"Px IBM VGA9\",\"Px437 IBM VGA9\","
    "\"Px IBM VGA8\",\"Px437 IBM VGA8\",monospace;font-size:16px;"
    "line-height:16px;white-space:pre}\n"
    // The VGA's text blink: 16 frames of 70 Hz shown, 16 hidden.
    ".k{animation:k .457s step-end infinite}\n"
    "@keyframes k{50%{color:transparent}}\n";

constexpr char page_body[] = "</style>\n</head>\n<body><pre>";
constexpr char page_end[] = "</pre></body>\n</html>\n";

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

// One row: a span for each run of cells that look the same.
void put_row(std::string& s, const uint8_t* cells, bool ice) {
  int open = -1;  // the run's foreground, background and blink
  for (int x = 0; x < 80; ++x) {
    const uint8_t attr = cells[2 * x + 1];
    const int looks = (attr & 15) | background_of(attr, ice) << 4 |
                      (blinks(attr, ice) ? 0x100 : 0);
    if (looks != open) {
      if (open >= 0) s += "</span>";
      s += "<span class=\"f";
      s += std::to_string(looks & 15);
      s += " b";
      s += std::to_string((looks >> 4) & 15);
      if (looks & 0x100) s += " k";
      s += "\">";
      open = looks;
    }
    char glyph[3];
    put_escaped(s, std::string_view(glyph, cp437_utf8(cells[2 * x], glyph)));
  }
  s += "</span>\n";
}

}  // namespace

bool write_html(std::FILE* out, const stored_picture& picture,
                std::string_view title, bool ice) {
  std::string s = page_head;
  put_escaped(s, title);
  s += page_style;
  for (int c = 0; c < 16; ++c) {
    s += ".f" + std::to_string(c) + "{color:";
    put_hex_colour(s, picture.colour(c));
    s += "}.b" + std::to_string(c) + "{background:";
    put_hex_colour(s, picture.colour(c));
    s += "}\n";
  }
  s += page_body;
  for (int r = 0; r < picture.rows(); ++r) {
    put_row(s, picture.row(r), ice);
    if (s.size() >= 1 << 16) {
      std::fwrite(s.data(), 1, s.size(), out);
      s.clear();
    }
  }
  s += page_end;
  std::fwrite(s.data(), 1, s.size(), out);
  return std::fflush(out) == 0 && !std::ferror(out);
}
