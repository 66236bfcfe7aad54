// What the interpreter does with a file that its author may not have meant,
// told as it happens to a tool that studies files (qorart check). The
// programs never set an observer; unset, it costs one test on these rare
// paths and nothing on the path of a plain character.
#pragma once

#include <cstdint>

enum class ansi_event : uint8_t {
  // A sequence given up and drawn as text, by why. Told before the text is
  // drawn.
  text_three_digits,       // a parameter of three or more digits
  text_unknown_final,      // a byte that neither continues nor ends it
  text_not_a_sequence,     // ESC followed by anything but "["
  text_second_introducer,  // "[" or ESC inside a sequence
  text_overflow,           // more parameter characters than it holds
  // A relative cursor move held at the edge of the 80x25 art (row 1 or 25,
  // column 1 or 80). Told after the move.
  held_at_top,
  held_at_bottom,
  held_at_left,
  held_at_right,
  // A cursor position outside the 80x25 art, ignored.
  position_ignored,
  // ESC[0J or ESC[1J left the output window other than it was. Told after
  // the command.
  window_changed,
};

using ansi_observer = void (*)(ansi_event event, void* context);

// Who is told, kept beside the interpreter's state record (ansi_init
// leaves it as it is: it belongs to the tool, not to the file).
struct ansi_observer_record {
  ansi_observer observer = nullptr;
  void* context = nullptr;
};
extern ansi_observer_record ansi_observation;

// One observer at a time; nullptr removes it.
void set_ansi_observer(ansi_observer observer, void* context);
