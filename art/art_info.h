// qorart info: what a file's SAUCE record says and what qorart will do
// with the file, as lines for a person or as JSON for a script.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "art/picture/picture.h"
#include "art/readings/reading_plan.h"

// How png and html draw a file whose own bytes decide it (a header's
// width, font or colours, a description's widest row), as its picture
// came out.
struct drawn_looks {
  int width = 0;
  picture_font font;
  bool ice = false;
};

// One file's entry: its name as messages call it ("stdin" for "-"), its
// plan (with its record), whether --no-sauce set the record aside, and
// the looks of its picture where the plan alone does not tell them (or
// why it cannot be drawn).
struct art_info {
  std::string file;
  reading_plan plan;
  bool sauce_ignored = false;
  std::optional<drawn_looks> drawn = {};
  std::string not_drawn = {};
};

// Whether the plan leaves the looks to the file itself.
bool looks_from_file(const reading_plan& plan);
// The looks of a file's picture, read with plan; head is the file's first
// bytes (XBin's header says whether it blinks).
drawn_looks looks_drawn(const picture& looks, const reading_plan& plan,
                        std::string_view head);

// An entry as lines: the file's name, then one indented line a field.
void write_info_lines(std::ostream& out, const art_info& info);
// Every entry as one JSON document: {"files": [...]}.
void write_info_json(std::ostream& out, const std::vector<art_info>& infos);
