#include "art/check/check_report.h"

#include <algorithm>
#include <cstdio>
#include <numeric>

#include "console/cp437.h"
#include "console/utf8.h"

namespace {

const char* level_name(finding_level level) {
  return level == finding_level::error ? "error" : "note";
}

}  // namespace

bool valid_utf8(std::string_view s) {
  while (!s.empty()) {
    const std::size_t n = utf8_decode(s).size;
    if (n == 0) return false;
    s.remove_prefix(n);
  }
  return true;
}

std::string shown_text(std::string_view cp437_text) {
  return cp437_to_utf8(cp437_text);
}

std::string json_string(std::string_view utf8) {
  std::string out = "\"";
  for (char ch : utf8) {
    const auto c = static_cast<uint8_t>(ch);
    if (ch == '"' || ch == '\\') {
      out += '\\';
      out += ch;
    } else if (c < 0x20) {
      char buf[7];
      std::snprintf(buf, sizeof buf, "\\u%04X", c);
      out += buf;
    } else {
      out += ch;
    }
  }
  return out + "\"";
}

void check_report::add(finding f) {
  if (f.level == finding_level::error) ++errors_;
  findings_.push_back(std::move(f));
}

void check_report::note(std::string file, std::string kind, std::string message,
                        int64_t offset, int count) {
  add({std::move(file), offset, finding_level::note, std::move(kind),
       std::move(message), count});
}

void check_report::error(std::string file, std::string kind,
                         std::string message, int64_t offset, int count) {
  add({std::move(file), offset, finding_level::error, std::move(kind),
       std::move(message), count});
}

std::vector<finding> check_report::sorted() const {
  std::vector<std::size_t> order(findings_.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) {
                     const finding& x = findings_[a];
                     const finding& y = findings_[b];
                     if (x.file != y.file) return x.file < y.file;
                     return x.offset < y.offset;
                   });
  std::vector<finding> out;
  out.reserve(order.size());
  for (std::size_t i : order) out.push_back(findings_[i]);
  return out;
}

void check_report::write_text(std::ostream& out) const {
  for (const finding& f : sorted()) {
    out << f.file;
    if (f.offset >= 0) out << ':' << f.offset;
    out << ": " << level_name(f.level) << ": " << f.message << '\n';
  }
}

void check_report::write_json(std::ostream& out, std::string_view pack) const {
  out << "{\n  \"pack\": " << json_string(pack)
      << ",\n  \"status\": " << status() << ",\n  \"errors\": " << errors()
      << ",\n  \"notes\": " << notes() << ",\n  \"findings\": [";
  const char* separator = "\n";
  for (const finding& f : sorted()) {
    out << separator << "    {\"file\": " << json_string(f.file);
    if (f.offset >= 0) out << ", \"offset\": " << f.offset;
    out << ", \"level\": \"" << level_name(f.level)
        << "\", \"kind\": " << json_string(f.kind)
        << ", \"message\": " << json_string(f.message);
    if (f.count > 0) out << ", \"count\": " << f.count;
    out << "}";
    separator = ",\n";
  }
  out << (findings_.empty() ? "]\n}\n" : "\n  ]\n}\n");
}
