// qorart show: the files full screen, one after another, as the gallery
// shows them, optionally paced like a modem.
#pragma once

#include <string>
#include <vector>

#include "art/readings/reading_plan.h"

struct show_request {
  int rows = 25;
  unsigned baud = 0;  // 0: no pacing
  std::vector<std::string> files;
};

// Shows each file on a cleared screen of r.rows through the pager without
// page stops, with a fresh interpreter: any key pauses, Esc abandons; the
// key after the file goes on to the next one, Esc ends. Runs on whatever
// host runs it. A file that cannot be shown is noted in failed as
// "FILE: reason" for the caller to print once the host is gone.
void show_files(const show_request& r, std::vector<std::string>& failed);

// Why show cannot play a file of this plan ("" when it can): it plays byte
// streams of ANSI on the 80-column screen, not the other formats nor
// wider art.
std::string stream_refusal(const reading_plan& plan);
