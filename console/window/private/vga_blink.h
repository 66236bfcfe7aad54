// The VGA's blink, counted in frames of its 70 Hz text mode: blinking text
// shows for 16 frames and hides for 16 (about 229 ms each), the cursor 8
// and 8. Both run off one frame count, as on the card.
#pragma once

#include <cstdint>

inline constexpr int64_t vga_frames_per_second = 70;
inline constexpr int64_t cursor_blink_frames = 8;
inline constexpr int64_t text_blink_frames = 16;

struct blink_phase {
  bool text_shown;
  bool cursor_shown;
  friend constexpr bool operator==(const blink_phase&,
                                   const blink_phase&) = default;
};

// Whole VGA frames in ns nanoseconds.
constexpr int64_t vga_frames(int64_t ns) {
  return ns * vga_frames_per_second / 1'000'000'000;
}

// The phase ns nanoseconds after the blink started.
constexpr blink_phase blink_at(int64_t ns) {
  const int64_t frame = vga_frames(ns);
  return {(frame / text_blink_frames) % 2 == 0,
          (frame / cursor_blink_frames) % 2 == 0};
}

// When (ns after the start, later than ns) the next change of a blink of
// period_frames (cursor_blink_frames or text_blink_frames) comes.
constexpr int64_t next_blink_edge(int64_t ns, int64_t period_frames) {
  const int64_t edge = (vga_frames(ns) / period_frames + 1) * period_frames;
  // The first nanosecond at which vga_frames reaches edge.
  return (edge * 1'000'000'000 + vga_frames_per_second - 1) /
         vga_frames_per_second;
}
