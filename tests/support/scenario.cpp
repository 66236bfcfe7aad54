#include "support/scenario.h"

#include <cstring>
#include <utility>

scenario::scenario(typed_ahead keys) : scenario(handed_over{}) {
  host_.push_keys(keys.keys);
}

scenario::scenario(handed_over keys) {
  for (auto& k : keys.keys) handed_.push_back(std::move(k));
  host_.on_key_read(
      [](void* self) { static_cast<scenario*>(self)->before_read(); }, this);
}

void scenario::before_read() {
  key_read_record r;
  r.screen = screen_copy::now();
  r.rows = console.rows;
  r.win_left = console.win_left;
  r.win_top = console.win_top;
  r.win_right = console.win_right;
  r.win_bottom = console.win_bottom;
  r.cursor_x = console.cur_x;
  r.cursor_y = console.cur_y;
  r.text_attr = console.attr;
  r.cursor_shape = console.cursor_shape;
  std::memcpy(r.palette.data(), console.palette, r.palette.size());
  r.waited = host_.keys_left() == 0;
  r.polls = host_.polls;
  reads.push_back(r);
  if (at_read) at_read(reads.size() - 1);
  if (host_.keys_left() == 0 && !handed_.empty()) {
    host_.push_keys(handed_.front());
    handed_.pop_front();
  }
}

std::vector<screen_copy> scenario::waits() const {
  std::vector<screen_copy> w;
  for (const auto& r : reads)
    if (r.waited) w.push_back(r.screen);
  return w;
}
