#include "pack_rules/descriptions.h"

#include "console/files.h"

short_string file_description(std::string_view name) {
  static pc_file file;
  // A read that failed last time ended its program with the file open; a
  // caller that lives on (the pack checker) must not leak it.
  if (is_open(file)) try_close(file);
  if (try_open_read(file, name) != io_ok) return {};
  short_string line;
  while (line.len < 255 && !at_end_of_text(file)) {
    const uint8_t b = read_byte(file);
    if (b == 13) break;
    line.push_back(static_cast<char>(b));
  }
  close_file(file);

  const std::string_view text = line.view();
  const std::size_t end = text.find(description_end);
  if (end == std::string_view::npos &&
      text.find(description_start) == text.npos)
    return no_description;
  const std::string_view cut =
      end == std::string_view::npos ? std::string_view{} : text.substr(0, end);
  // The first ten characters are the colour sequence, whatever they hold.
  return cut.size() > description_start.size()
             ? cut.substr(description_start.size())
             : std::string_view{};
}
