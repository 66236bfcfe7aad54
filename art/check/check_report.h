// The findings of a pack check and the two ways they are written: one line
// per finding, sorted by file, for people and diffs, and one JSON document
// for scripts.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

enum class finding_level : uint8_t { note, error };

struct finding {
  std::string file;  // as the report shows it (printable_name)
  // Byte offset in the file, counted from 0; -1 when none applies.
  int64_t offset = -1;
  finding_level level = finding_level::note;
  std::string kind;  // a short fixed name, for scripts
  std::string message;
  // How many times it happens, the offset being the first's; 0 for a
  // finding that is not counted.
  int count = 0;
};

class check_report {
 public:
  void add(finding f);
  void note(std::string file, std::string kind, std::string message,
            int64_t offset = -1, int count = 0);
  void error(std::string file, std::string kind, std::string message,
             int64_t offset = -1, int count = 0);

  int errors() const { return errors_; }
  int notes() const { return static_cast<int>(findings_.size()) - errors_; }
  // 0 with no error finding, 1 with one or more.
  int status() const { return errors_ ? 1 : 0; }

  // Sorted by file, then by offset (findings of the whole file first), then
  // in the order they were found.
  std::vector<finding> sorted() const;

  // FILE[:OFFSET]: LEVEL: MESSAGE, a line each.
  void write_text(std::ostream& out) const;
  // {"pack": ..., "status": ..., "errors": ..., "notes": ...,
  //  "findings": [{"file", "offset" (when one applies), "level", "kind",
  //  "message", "count" (when counted)}, ...]}
  void write_json(std::ostream& out, std::string_view pack) const;

 private:
  std::vector<finding> findings_;
  int errors_ = 0;
};

// Whether the bytes are UTF-8 in its shortest forms, with no surrogate.
bool valid_utf8(std::string_view s);
// Code page 437 text (a description, a SAUCE field) as its glyphs in UTF-8,
// as the screen shows it.
std::string shown_text(std::string_view cp437_text);
// The string as a JSON string literal, quotes included.
std::string json_string(std::string_view utf8);
