// qorart info: what a file's SAUCE record says and what qorart will do
// with the file, as lines for a person or as JSON for a script.
#pragma once

#include <ostream>
#include <string>

#include "art/readings/reading_plan.h"

// One file's entry: its name as messages call it ("stdin" for "-"), its
// plan (with its record), and whether --no-sauce set the record aside.
struct art_info {
  std::string file;
  reading_plan plan;
  bool sauce_ignored = false;
};

// An entry as lines: the file's name, then one indented line a field.
void write_info_lines(std::ostream& out, const art_info& info);
// Every entry as one JSON document: {"files": [...]}.
void write_info_json(std::ostream& out, const std::vector<art_info>& infos);
