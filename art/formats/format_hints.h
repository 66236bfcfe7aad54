// What a format reader is told besides a file's bytes: the choices that come
// from the file's SAUCE record or from the user. Every reader has the shape
//   std::string read_FORMAT(std::string_view bytes, const format_hints&,
//                           picture&);
// bytes are the file without its SAUCE record, its comment block and the
// byte 26 before them (formats that keep a font at the end would read it
// one byte off); the result is "" when the picture is drawn, else a short
// reason in lower case, and the picture is then left unspecified.
#pragma once

struct format_hints {
  // Columns, from SAUCE or the user; 0: the format's own default. Formats
  // whose header gives the width go by their header.
  int width = 0;
  // Attribute bit 7 is a bright background, not blink. Formats that are
  // always drawn so, or carry a flag of their own, decide for themselves.
  bool ice = false;
  // Rows past this are left out and the picture's cut is set.
  int max_rows = 10000;
};
