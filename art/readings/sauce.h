// The SAUCE record that art editors append to a file after a byte 26, and
// the comment block before it: who made the art, when, and how it wants to
// be drawn (its type, width, iCE colours, cell width, aspect and font).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The record's data types, and the file types of character data.
enum sauce_data_type : uint8_t {
  sauce_none = 0,
  sauce_character = 1,
  sauce_bitmap = 2,
  sauce_vector = 3,
  sauce_audio = 4,
  sauce_binary_text = 5,
  sauce_xbin = 6,
  sauce_archive = 7,
  sauce_executable = 8,
};
enum sauce_character_type : uint8_t {
  sauce_ascii = 0,
  sauce_ansi = 1,
  sauce_ansimation = 2,
  sauce_rip = 3,
  sauce_pcboard = 4,
  sauce_avatar = 5,
  sauce_html = 6,
  sauce_source = 7,
  sauce_tundra = 8,
};

// The cell width and aspect bits of the flags.
enum class sauce_spacing { legacy, eight, nine };
enum class sauce_aspect { legacy, stretch, square };

struct sauce_record {
  // Code page 437 text, trailing blanks and NULs dropped.
  std::string title, author, group;
  std::string date;     // CCYYMMDD as written
  std::string version;  // "00"
  // The size of the file without the record and its comments, as the
  // editor wrote it (0 when it did not).
  uint32_t file_size = 0;
  uint8_t data_type = 0, file_type = 0;
  uint16_t info[4] = {};  // TInfo1 to TInfo4
  uint8_t flags = 0;
  // The font the art was drawn in (TInfoS), up to its first NUL.
  std::string font;
  // The comment lines, when the block is there in full.
  std::vector<std::string> comments;
  int comment_lines = 0;  // comments.size()
  // Lines the record says the block holds, whether it is there or not.
  int comment_lines_asked = 0;
  // Bytes the record takes at the end of the file, comment block included.
  std::size_t size = 0;
};

// The most a record and its comment block take: what to read from a file's
// end for find_sauce.
inline constexpr std::size_t sauce_tail_size = 128 + 5 + 255 * 64;

// The record at the very end of file_end (the last bytes of a file), if one
// is there. A comment block counts only when it is there in full.
std::optional<sauce_record> find_sauce(std::string_view file_end);

// What the flags say, for the types whose flags are the text flags
// (character art and BinaryText); legacy and false for the others.
bool sauce_ice(const sauce_record& s);
sauce_spacing sauce_letter_spacing(const sauce_record& s);
sauce_aspect sauce_aspect_ratio(const sauce_record& s);
// The width the record gives (character art's TInfo1, BinaryText's file
// type times two), 0 when it gives none.
int sauce_width(const sauce_record& s);
// The height it gives (character art's and XBin's TInfo2), 0 for none.
int sauce_height(const sauce_record& s);
// "Character/ANSi", "BinaryText", "XBin", ... or the numbers.
std::string sauce_type_name(const sauce_record& s);
