// An art file read as its plan says: opened, its SAUCE record found, its
// text or data read a block at a time (or mapped, for the formats that take
// their bytes whole) into the one picture the writers take.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "art/picture/packed_picture.h"
#include "art/picture/picture_source.h"
#include "art/readings/reading_plan.h"
#include "art/readings/scene_reading.h"
#include "console/files.h"

// The most rows png and html keep of a picture, and the most cells: a
// picture wider than 80 columns keeps fewer rows.
inline constexpr int max_picture_rows = 10000;
inline constexpr int max_picture_cells = max_picture_rows * 80;
// The rows a picture of width columns keeps.
int picture_rows_kept(int width);
// The most rows text writes of a picture the scene's reading draws.
inline constexpr int max_text_rows = 1000000;

// An art file open for reading, its size and its SAUCE record.
struct art_input {
  pc_file file;
  uint64_t size = 0;
  std::optional<sauce_record> sauce;
  int byte_before_sauce = -1;  // -1: no record, or nothing before it
  std::string head;            // the first bytes, as many as tell a format
};

// Opens path ("-": standard input) for reading: false with reason when it
// cannot be read.
bool open_art_input(const std::string& path, art_input& in,
                    std::string& reason);
void close_art_input(art_input& in);

// The plan for an open file; standard input, which has no name, is read
// as its SAUCE record and its first bytes say.
reading_plan plan_for(const std::string& path, const art_input& in,
                      const reading_choices& c);

// A picture read whole, for the writers that take it whole (png, html):
// packed for the gallery's and the scene's readings, as cells for the
// other formats.
struct art_picture {
  std::optional<packed_picture> packed;
  picture whole;
  whole_picture whole_source{whole};

  art_picture() = default;
  art_picture(const art_picture&) = delete;
  art_picture& operator=(const art_picture&) = delete;

  const picture_source& source() const {
    if (packed) return *packed;
    return whole_source;
  }
  picture& looks() { return packed ? packed->looks() : whole; }
};

// Reads the file into out, drawn in the plan's face and aspect, keeping
// max_rows rows at most (0: picture_rows_kept). Returns "" or what is
// wrong with the file; out is then not to be written.
std::string read_picture(art_input& in, const reading_plan& plan,
                         art_picture& out, int max_rows = 0);

// The plan's face, cell width and aspect on a picture's looks.
void set_plan_looks(picture& looks, const reading_plan& plan);

// The scene's reading of a file's text a block at a time, for a picture
// shown while the rest of it is read; p in the plan's looks beforehand.
class scene_text_reading {
 public:
  scene_text_reading(art_input& in, const reading_plan& plan,
                     packed_picture& p);
  // Reads and draws the next block. False once the picture is whole (the
  // text read to its end), or when reading failed and reason says why.
  bool read_block(std::string& reason);

 private:
  void finish();

  art_input& in_;
  reading_plan plan_;
  packed_picture& p_;
  scene_reader reader_;
  std::vector<char> block_;
  uint64_t at_ = 0;
  bool done_ = false;
};
// Reads the file and hands its rows to sink as they are final: the
// gallery's as they scroll off, the scene's from the top once they are
// 10,000 rows above where the art goes on (or at its end), the formats'
// once drawn. Returns "" or what is wrong with the file; cut_at is the
// rows handed over when rows past them were left out, else 0.
std::string stream_picture(art_input& in, const reading_plan& plan,
                           picture_sink& sink, int& cut_at);
