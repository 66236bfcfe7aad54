// What formgen's tests expect of a run: the keys of a whole run and the
// request form file it writes.
#pragma once

#include <array>
#include <string>

namespace formgen_test {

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

}  // namespace formgen_test
