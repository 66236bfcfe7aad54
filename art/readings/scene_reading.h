// The scene's reading of ANSI art and plain text, as the art editors of the
// last thirty years write files: a canvas of any width that grows downward
// as far as the art goes, ECMA-48 control sequences (every well-formed one
// consumed, those that do not draw ignored), the cursor and erase
// sequences, 256 and 24-bit colours, iCE colours and the deferred wrap at
// the last column. Its own small state machine, fed a block at a time.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "art/picture/packed_picture.h"

struct scene_options {
  // iCE colours at the start: SGR 5 selects a bright background instead of
  // blink (ESC[?33h and ESC[?33l change it on the way).
  bool ice = false;
};

class scene_reader {
 public:
  // Draws on p, whose width it takes.
  scene_reader(packed_picture& p, const scene_options& o);

  // Reads the next bytes of the text; false once it has ended (byte 26),
  // after which nothing more is read.
  bool feed(std::string_view bytes);
  // The end of the bytes: a music string left open is read as text.
  void finish();
  // The columns from the left to the rightmost a glyph was drawn in.
  int columns_drawn() const { return widest_; }

 private:
  struct colour {
    bool rgb = false;
    uint16_t index = 0;  // a text colour 0-15 when not rgb
    rgb8 value = {0, 0, 0};
  };
  enum class state : uint8_t {
    text,
    escape,
    escape_intermediate,
    csi,
    control_string,  // OSC, DCS, APC, PM, SOS: up to BEL or ESC backslash
    music,
  };

  void text_byte(uint8_t b);
  void put_glyph(uint8_t b);
  void csi_byte(uint8_t b);
  void run_csi(uint8_t final_byte);
  void control_string_byte(uint8_t b);
  void music_byte(uint8_t b);
  void end_music(bool heard);
  void graphic_rendition();
  int param(int i, int otherwise) const;
  int count(int i) const;  // a count: 1 when missing or 0
  void set_modes(bool on);
  uint32_t looks();
  uint32_t fill();
  void erase(int y, int from, int to);
  void erase_rows(int from, int to);
  void shift_cells(int x, int y, int n, bool insert);
  void move_to(int x, int y);
  uint32_t* drawn_row(int y);

  packed_picture& p_;
  int width_;
  state state_ = state::text;
  bool ended_ = false;

  // The cursor; pending_wrap: a glyph went into the last column and the
  // next one goes to the start of the row below.
  int x_ = 0, y_ = 0;
  bool pending_wrap_ = false;
  int widest_ = 0;
  int saved_x_ = 0, saved_y_ = 0;
  bool wrap_ = true;
  bool ice_;

  colour fg_{false, 7, {}}, bg_;
  bool bold_ = false, blink_ = false, reverse_ = false, conceal_ = false;
  // The packed looks of the next glyph, made again after a change.
  bool looks_changed_ = true;
  uint32_t looks_ = 0;

  // The sequence being read.
  static constexpr int most_params = 32;
  int params_[most_params];
  bool colon_before_[most_params];
  int param_count_ = 0;
  bool private_ = false;
  bool intermediate_ = false;
  bool broken_ = false;

  // Bytes of the control string so far, and whether the last was ESC.
  std::size_t string_length_ = 0;
  bool string_escape_ = false;

  // A music string after ESC[M or ESC[N, until byte 14 shows it was one.
  std::string music_;
  bool music_deletes_line_ = false;

  // The row last drawn on, while no rows have moved.
  int cached_y_ = -1;
  uint32_t* cached_row_ = nullptr;
};

// Reads bytes whole: a convenience for tests and fuzzing.
void read_scene(std::string_view bytes, const scene_options& o,
                packed_picture& p);
