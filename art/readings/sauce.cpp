#include "art/readings/sauce.h"

namespace {

constexpr std::size_t record_size = 128;
constexpr std::size_t comment_size = 64;

std::string field(std::string_view record, std::size_t at, std::size_t size) {
  std::string_view f = record.substr(at, size);
  while (!f.empty() && (f.back() == ' ' || f.back() == '\0'))
    f.remove_suffix(1);
  return std::string(f);
}

uint16_t word(std::string_view record, std::size_t at) {
  return static_cast<uint16_t>(static_cast<uint8_t>(record[at]) |
                               static_cast<uint8_t>(record[at + 1]) << 8);
}

// Character art other than RIP, HTML and source takes the text flags, as
// BinaryText does.
bool text_flags(const sauce_record& s) {
  if (s.data_type == sauce_binary_text) return true;
  return s.data_type == sauce_character &&
         (s.file_type <= sauce_ansimation || s.file_type == sauce_pcboard ||
          s.file_type == sauce_avatar || s.file_type == sauce_tundra);
}

}  // namespace

std::optional<sauce_record> find_sauce(std::string_view file_end) {
  if (file_end.size() < record_size) return std::nullopt;
  const std::string_view record =
      file_end.substr(file_end.size() - record_size);
  if (record.substr(0, 5) != "SAUCE") return std::nullopt;
  sauce_record s;
  s.version = field(record, 5, 2);
  s.title = field(record, 7, 35);
  s.author = field(record, 42, 20);
  s.group = field(record, 62, 20);
  s.date = field(record, 82, 8);
  s.file_size =
      static_cast<uint32_t>(word(record, 90) | word(record, 92) << 16);
  s.data_type = static_cast<uint8_t>(record[94]);
  s.file_type = static_cast<uint8_t>(record[95]);
  for (int i = 0; i < 4; ++i) s.info[i] = word(record, 96 + 2 * i);
  s.flags = static_cast<uint8_t>(record[105]);
  const std::string_view font = record.substr(106, 22);
  s.font = field(font.substr(0, font.find('\0')), 0, 22);
  s.size = record_size;
  const auto lines = static_cast<unsigned char>(record[104]);
  s.comment_lines_asked = lines;
  const std::size_t block = 5 + lines * comment_size;
  if (lines > 0 && file_end.size() >= record_size + block &&
      file_end.substr(file_end.size() - record_size - block, 5) == "COMNT") {
    const std::string_view text =
        file_end.substr(file_end.size() - record_size - block + 5);
    for (unsigned i = 0; i < lines; ++i)
      s.comments.push_back(field(text, i * comment_size, comment_size));
    s.comment_lines = lines;
    s.size += block;
  }
  return s;
}

bool sauce_ice(const sauce_record& s) { return text_flags(s) && (s.flags & 1); }

sauce_spacing sauce_letter_spacing(const sauce_record& s) {
  if (!text_flags(s)) return sauce_spacing::legacy;
  switch (s.flags >> 1 & 3) {
    case 1:
      return sauce_spacing::eight;
    case 2:
      return sauce_spacing::nine;
  }
  return sauce_spacing::legacy;
}

sauce_aspect sauce_aspect_ratio(const sauce_record& s) {
  if (!text_flags(s)) return sauce_aspect::legacy;
  switch (s.flags >> 3 & 3) {
    case 1:
      return sauce_aspect::stretch;
    case 2:
      return sauce_aspect::square;
  }
  return sauce_aspect::legacy;
}

int sauce_width(const sauce_record& s) {
  if (s.data_type == sauce_binary_text) return s.file_type * 2;
  if (text_flags(s) || s.data_type == sauce_xbin) return s.info[0];
  return 0;
}

int sauce_height(const sauce_record& s) {
  if ((text_flags(s) && s.data_type != sauce_binary_text) ||
      s.data_type == sauce_xbin)
    return s.info[1];
  return 0;
}

std::string sauce_type_name(const sauce_record& s) {
  static const char* const data[] = {"None",   "Character", "Bitmap",
                                     "Vector", "Audio",     "BinaryText",
                                     "XBin",   "Archive",   "Executable"};
  static const char* const character[] = {
      "ASCII",  "ANSi", "ANSiMation", "RIP script", "PCBoard",
      "Avatar", "HTML", "Source",     "TundraDraw"};
  if (s.data_type >= std::size(data))
    return "data type " + std::to_string(s.data_type);
  std::string name = data[s.data_type];
  if (s.data_type == sauce_character)
    name += "/" + (s.file_type < std::size(character)
                       ? std::string(character[s.file_type])
                       : "file type " + std::to_string(s.file_type));
  return name;
}
