#include "art/check/check_report.h"

#include <algorithm>
#include <cstdio>
#include <numeric>

#include "console/cp437.h"

namespace {

void hex_byte(std::string& out, uint8_t b) {
  char buf[5];
  std::snprintf(buf, sizeof buf, "\\x%02X", b);
  out += buf;
}

// Length of the valid UTF-8 sequence at s[i] (shortest form, no surrogate,
// at most U+10FFFF), or 0 when the byte there starts none.
std::size_t utf8_length(std::string_view s, std::size_t i, char32_t& cp) {
  const auto at = [&](std::size_t k) { return static_cast<uint8_t>(s[k]); };
  const uint8_t b = at(i);
  std::size_t n;
  char32_t least;
  if (b < 0x80) {
    cp = b;
    return 1;
  } else if ((b >> 5) == 6) {
    n = 2, cp = b & 0x1F, least = 0x80;
  } else if ((b >> 4) == 14) {
    n = 3, cp = b & 0x0F, least = 0x800;
  } else if ((b >> 3) == 30) {
    n = 4, cp = b & 0x07, least = 0x10000;
  } else {
    return 0;
  }
  if (i + n > s.size()) return 0;
  for (std::size_t k = 1; k < n; ++k) {
    if ((at(i + k) >> 6) != 2) return 0;
    cp = (cp << 6) | (at(i + k) & 0x3F);
  }
  if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return n;
}

const char* level_name(finding_level level) {
  return level == finding_level::error ? "error" : "note";
}

}  // namespace

bool valid_utf8(std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    char32_t cp;
    const std::size_t n = utf8_length(s, i, cp);
    if (n == 0) return false;
    i += n;
  }
  return true;
}

std::string shown_name(std::string_view disk_name) {
  std::string out;
  for (std::size_t i = 0; i < disk_name.size();) {
    char32_t cp;
    const std::size_t n = utf8_length(disk_name, i, cp);
    const bool control = cp < 0x20 || (cp >= 0x7F && cp < 0xA0);
    if (n == 0 || control) {
      hex_byte(out, static_cast<uint8_t>(disk_name[i]));
      ++i;
      continue;
    }
    if (cp == '\\')
      out += "\\\\";
    else
      out.append(disk_name.substr(i, n));
    i += n;
  }
  return out;
}

std::string shown_text(std::string_view cp437_text) {
  std::string out;
  for (char ch : cp437_text) {
    char utf8[3];
    out.append(utf8, static_cast<std::size_t>(
                         cp437_utf8(static_cast<uint8_t>(ch), utf8)));
  }
  return out;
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
                        int64_t offset) {
  add({std::move(file), offset, finding_level::note, std::move(kind),
       std::move(message)});
}

void check_report::error(std::string file, std::string kind,
                         std::string message, int64_t offset) {
  add({std::move(file), offset, finding_level::error, std::move(kind),
       std::move(message)});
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
        << ", \"message\": " << json_string(f.message) << "}";
    separator = ",\n";
  }
  out << (findings_.empty() ? "]\n}\n" : "\n  ]\n}\n");
}
