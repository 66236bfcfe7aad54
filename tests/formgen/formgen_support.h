// Running formgen on the test host: key scripts, what the program showed
// at each key read, and the request form file it is expected to write.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "console/host.h"
#include "console/screen.h"
#include "console/test_host/test_host.h"
#include "formgen/formgen.h"

namespace formgen_test {

// One key read as the program waited for it.
struct key_read {
  int column, row;  // cursor
  int rows;         // screen rows
};

// A test host that notes the cursor at every key read and can run a check
// of the test's own at a chosen read.
struct watched_host {
  test_host host;
  std::vector<key_read> reads;
  std::function<void(int index)> at_read;

  explicit watched_host(const std::string& keys) : host(keys) {
    host.on_key_read(
        [](void* p) {
          auto* w = static_cast<watched_host*>(p);
          w->reads.push_back({cursor_column(), cursor_row(), screen_rows()});
          if (w->at_read) w->at_read(static_cast<int>(w->reads.size()) - 1);
        },
        this);
  }
  int run(void (*entry)() = formgen_entry) { return run_program(host, entry); }
};

using answer_list = std::array<std::string, 13>;

// Keys for a whole run: the layout answer, the 13 answers, the closing
// prompt's Enter.
inline std::string run_keys(char layout, const answer_list& answers) {
  std::string keys{layout, '\r'};
  for (const std::string& a : answers) keys += a + "\r";
  return keys + "\r";
}

inline constexpr int capacities[13] = {35, 35, 15, 30, 30, 35, 30,
                                       30, 60, 70, 70, 80, 80};

// The file as the group's form prints it, the answers cut to capacity.
inline std::string expected_file(bool rows_50, const answer_list& answers) {
  static const char* const header_50[] = {
      " ", "/\\-----------------------------/\\",
      "      QOR ANSI REQUEST FORM      ",
      "\\/-----------------------------\\/", " "};
  static const char* const header_25[] = {
      "/\\------------------------/\\", "   QOR ANSI REQUEST FORM     ",
      "\\/------------------------\\/", " "};
  static const char* const labels_50[] = {
      "System Name      : ", "BBS Software     : ",  "BBS Registered?   : ",
      "Sysops Handle   : ",  "Cosysop(s)        : ", "BBS Number       : ",
      "Supported Bauds  : ", "Storage          : ",  "Networks Carried : ",
      "Affiliations     : ", "LD Caller Bonuses: ",  "Additional Info:"};
  static const char* const labels_25[] = {
      "System Name            : ", "BBS Software           : ",
      "BBS REgistered?        : ", "Sysops Handle         : ",
      "Cosysops               : ", "BBS #                  : ",
      "Baud rates             : ", "Storage                : ",
      "Nets Carried           : ", "Affiliations           : ",
      "LD Bonuses             : ", "Additional Information "};
  std::string out;
  if (rows_50)
    for (const char* h : header_50) out += std::string(h) + "\r\n";
  else
    for (const char* h : header_25) out += std::string(h) + "\r\n";
  const char* const* labels = rows_50 ? labels_50 : labels_25;
  auto stored = [&](int i) { return answers[i].substr(0, capacities[i]); };
  for (int i = 0; i < 11; ++i) out += labels[i] + stored(i) + "\r\n";
  out += std::string(labels[11]) + "\r\n";
  out += stored(11) + "\r\n" + stored(12) + "\r\n";
  return out;
}

// The characters of a screen row from column first to last (1-based).
inline std::string screen_text(int row, int first, int last) {
  std::string s;
  for (int x = first; x <= last; ++x)
    s.push_back(static_cast<char>(cell_buffer[((row - 1) * 80 + x - 1) * 2]));
  return s;
}
inline uint8_t screen_attr(int column, int row) {
  return cell_buffer[((row - 1) * 80 + column - 1) * 2 + 1];
}

}  // namespace formgen_test
