// The gallery's reading: a file through the pager on a fresh screen and a
// fresh interpreter, as qorview's gallery shows it, and the picture that
// makes: every row that scrolled off the top, then the final screen.
#pragma once

#include "art/picture/picture_source.h"

struct pc_file;

struct drawing_options {
  int rows = 25;  // 25 or 50
  // Just the final screen, all its rows.
  bool final_only = false;
  // Attribute bit 7 selects a bright background instead of blink.
  bool ice = false;
};

// Draws the file open in f and hands its picture to sink, a row at a time
// as each is final: 80 columns in the colours the screen showed, the face
// left as the caller sets it. By default the whole picture with its
// trailing blank rows dropped (at least one row stays): a row shows
// nothing when every glyph is 0, 32 or 255 on a black background; with
// final_only the final screen. Returns 0, or the I/O error number when
// reading the file failed.
int read_gallery(pc_file& f, const drawing_options& options,
                 picture_sink& sink);
