#include "art/sauce.h"

namespace {

constexpr std::size_t record_size = 128;
constexpr std::size_t comment_size = 64;

std::string field(std::string_view record, std::size_t at, std::size_t size) {
  std::string_view f = record.substr(at, size);
  while (!f.empty() && (f.back() == ' ' || f.back() == '\0'))
    f.remove_suffix(1);
  return std::string(f);
}

}  // namespace

std::optional<sauce_record> find_sauce(std::string_view file_end) {
  if (file_end.size() < record_size) return std::nullopt;
  const std::string_view record =
      file_end.substr(file_end.size() - record_size);
  if (record.substr(0, 5) != "SAUCE") return std::nullopt;
  sauce_record s;
  s.title = field(record, 7, 35);
  s.author = field(record, 42, 20);
  s.group = field(record, 62, 20);
  s.size = record_size;
  const auto lines = static_cast<unsigned char>(record[104]);
  const std::size_t block = 5 + lines * comment_size;
  if (lines > 0 && file_end.size() >= record_size + block &&
      file_end.substr(file_end.size() - record_size - block, 5) == "COMNT") {
    s.comment_lines = lines;
    s.size += block;
  }
  return s;
}
