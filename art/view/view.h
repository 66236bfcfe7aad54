// qorart view: art files as pictures to scroll through on the full screen,
// one after another, in the terminal or the window.
#pragma once

#include <string>
#include <vector>

#include "art/view/view_reading.h"

struct view_request {
  int rows = 25;  // 25 or 50
  reading_choices reading;
  std::vector<std::string> files;
};

// The paces of scrolling on its own, in rows a second, and the one it
// starts at.
inline constexpr int view_paces[] = {1, 2, 4, 5, 8, 10, 20, 25, 40, 50};
inline constexpr int view_first_pace = 4;

// Shows the files of r in turn, each from its top, until Esc or q; runs on
// whatever host runs it. A file that cannot be shown is said on the status
// line and skipped, and noted in failed as "FILE: reason" (once) for the
// caller to print once the host is gone. Shows nothing when no file can
// be shown.
void view_files(const view_request& r, std::vector<std::string>& failed);
