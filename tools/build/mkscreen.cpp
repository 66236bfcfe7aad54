// Build-time compiler of screen images: turns a readable .scr text file (a
// layer of glyphs and a layer of attribute keys) into the 2-byte cell form
// the programs copy into the screen, as a C++ array.
//
// .scr format, line by line:
//   # comment                  (before "glyphs" only)
//   rows N                     rows of 80 cells
//   key C HH                   attribute key C stands for attribute 0xHH
//   default C                  key used where an attrs line is short
//   trail N HH AA              N further cells of byte 0xHH in attribute 0xAA
//   glyphs                     then N lines of up to 80 glyphs (UTF-8, code
//                              page 437 glyphs; short lines end in blanks)
//   attrs                      then N lines of up to 80 attribute keys
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "console/cp437.h"

namespace {

[[noreturn]] void fail(const std::string& file, int line,
                       const std::string& what) {
  std::cerr << file << ":" << line << ": " << what << "\n";
  std::exit(1);
}

std::vector<char32_t> decode_utf8(const std::string& s, const std::string& file,
                                  int line) {
  std::vector<char32_t> out;
  for (std::size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    int n = c < 0x80         ? 1
            : (c >> 5) == 6  ? 2
            : (c >> 4) == 14 ? 3
            : (c >> 3) == 30 ? 4
                             : 0;
    if (n == 0 || i + n > s.size()) fail(file, line, "bad UTF-8");
    char32_t cp = n == 1   ? c
                  : n == 2 ? (c & 0x1F)
                  : n == 3 ? (c & 0x0F)
                           : (c & 0x07);
    for (int k = 1; k < n; ++k)
      cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    out.push_back(cp);
    i += n;
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::cerr << "usage: mkscreen INPUT.scr NAME OUT.h OUT.cpp\n";
    return 2;
  }
  const std::string in = argv[1], name = argv[2];
  std::ifstream f(in);
  if (!f) fail(in, 0, "cannot open");
  int rows = -1;
  std::map<char, int> keys;
  char default_key = 0;
  int trail_count = 0, trail_char = 0x20, trail_attr = 0;
  std::vector<std::string> glyph_lines, attr_lines;
  std::string line;
  int lineno = 0;
  enum { header, glyphs, attrs } part = header;
  while (std::getline(f, line)) {
    ++lineno;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (part == header) {
      if (line.empty() || line[0] == '#') continue;
      std::istringstream ls(line);
      std::string word;
      ls >> word;
      if (word == "rows") {
        ls >> rows;
      } else if (word == "key") {
        std::string k, v;
        ls >> k >> v;
        if (k.size() != 1) fail(in, lineno, "key must be one character");
        keys[k[0]] = std::stoi(v, nullptr, 16);
      } else if (word == "default") {
        std::string k;
        ls >> k;
        default_key = k.empty() ? 0 : k[0];
      } else if (word == "trail") {
        std::string c, a;
        ls >> trail_count >> c >> a;
        trail_char = std::stoi(c, nullptr, 16);
        trail_attr = std::stoi(a, nullptr, 16);
      } else if (word == "glyphs") {
        part = glyphs;
      } else {
        fail(in, lineno, "unknown directive " + word);
      }
      continue;
    }
    if (part == glyphs) {
      if (line == "attrs" && static_cast<int>(glyph_lines.size()) == rows) {
        part = attrs;
        continue;
      }
      glyph_lines.push_back(line);
    } else {
      attr_lines.push_back(line);
    }
  }
  if (rows <= 0) fail(in, lineno, "missing rows");
  if (static_cast<int>(glyph_lines.size()) != rows)
    fail(in, lineno, "glyph rows do not match rows");
  if (static_cast<int>(attr_lines.size()) != rows)
    fail(in, lineno, "attrs rows do not match rows");
  if (!keys.count(default_key))
    fail(in, lineno, "missing or unknown default key");

  std::vector<unsigned char> cells;
  for (int r = 0; r < rows; ++r) {
    auto g = decode_utf8(glyph_lines[r], in, r + 1);
    const std::string& a = attr_lines[r];
    if (g.size() > 80) fail(in, r + 1, "glyph row longer than 80");
    if (a.size() > 80) fail(in, r + 1, "attrs row longer than 80");
    for (std::size_t c = 0; c < 80; ++c) {
      int byte = 0x20;
      if (c < g.size()) {
        byte = unicode_to_cp437(g[c]);
        if (byte < 0) fail(in, r + 1, "glyph without a code page 437 byte");
      }
      char k = c < a.size() ? a[c] : default_key;
      auto it = keys.find(k);
      if (it == keys.end())
        fail(in, r + 1, std::string("unknown attribute key '") + k + "'");
      cells.push_back(static_cast<unsigned char>(byte));
      cells.push_back(static_cast<unsigned char>(it->second));
    }
  }
  for (int i = 0; i < trail_count; ++i) {
    cells.push_back(static_cast<unsigned char>(trail_char));
    cells.push_back(static_cast<unsigned char>(trail_attr));
  }

  std::ofstream h(argv[3]), cpp(argv[4]);
  h << "// Generated from " << in.substr(in.find_last_of('/') + 1)
    << " by mkscreen.\n#pragma once\n#include <cstddef>\n#include <cstdint>\n"
    << "inline constexpr std::size_t " << name << "_size = " << cells.size()
    << ";\n"
    << "extern const uint8_t " << name << "[" << name << "_size];\n";
  cpp << "// Generated by mkscreen.\n#include \"" << name
      << ".h\"\nconst uint8_t " << name << "[" << name << "_size] = {";
  for (std::size_t i = 0; i < cells.size(); ++i)
    cpp << (i % 20 ? "" : "\n ") << static_cast<int>(cells[i]) << ",";
  cpp << "\n};\n";
  return (h && cpp) ? 0 : 1;
}
