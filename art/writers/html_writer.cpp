#include "art/writers/html_writer.h"

#include <string>
#include <vector>

#include "art/picture/picture_glyphs.h"
#include "console/cp437.h"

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

// The PC faces where the reader has them installed, in the face's cell.
// Block characters join because each line is exactly a cell high.
const char* face_fonts(glyph_face f) {
  switch (f) {
    case glyph_face::vga8:
      return "\"Px IBM VGA8\",\"Px437 IBM VGA8\",\"Px IBM VGA9\","
             "\"Px437 IBM VGA9\"";
    case glyph_face::ega8:
    case glyph_face::ega9:
      return "\"Px IBM EGA8\",\"Px437 IBM EGA8\"";
    case glyph_face::cga:
    case glyph_face::vga9x8:
      return "\"Px IBM CGA\",\"Px437 IBM CGA\"";
    case glyph_face::vga9:
      break;
  }
  return "\"Px IBM VGA9\",\"Px437 IBM VGA9\",\"Px IBM VGA8\",\"Px437 IBM "
         "VGA8\"";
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

// One row: a span for each run of cells that look the same.
void put_row(std::string& s, const picture_cell* cells, int width) {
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
    char glyph[3];
    put_escaped(s,
                std::string_view(
                    glyph, cp437_utf8(static_cast<uint8_t>(c.glyph()), glyph)));
  }
  s += "</span>\n";
}

}  // namespace

bool write_html(std::FILE* out, const picture_source& source,
                std::string_view title) {
  const picture& looks = source.looks();
  const picture_glyphs glyphs(looks.font);
  // The text colours always, and the others the cells use.
  std::vector<bool> used(looks.palette.size());
  for (std::size_t c = 0; c < used.size() && c < 16; ++c) used[c] = true;
  for (int r = 0; r < source.rows(); ++r) {
    const picture_cell* row = source.row(r);
    for (int x = 0; x < looks.width; ++x)
      used[row[x].fg] = used[row[x].bg] = true;
  }

  std::string s = page_head;
  put_escaped(s, title);
  s += "</title>\n<style>\nbody{margin:0;background:#000}\n"
       "pre{margin:0;padding:0;font-family:";
  s += face_fonts(looks.font.face);
  const std::string size = std::to_string(glyphs.height()) + "px";
  s += ",monospace;font-size:" + size + ";line-height:" + size +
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
    put_row(s, source.row(r), looks.width);
    if (s.size() >= 1 << 16) {
      std::fwrite(s.data(), 1, s.size(), out);
      s.clear();
    }
  }
  s += page_end;
  std::fwrite(s.data(), 1, s.size(), out);
  return std::fflush(out) == 0 && !std::ferror(out);
}
