#include "art/view/view.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "art/options.h"
#include "art/view/view_keys.h"
#include "art/view/view_layer.h"
#include "art/view/view_screen.h"
#include "console/cell_layer.h"
#include "console/keys.h"
#include "console/printable.h"
#include "console/screen.h"
#include "console/screen_events.h"

namespace {

enum class overlay { none, help, info };

// Enough rows to read a file to its end.
constexpr int max_rows_read = view_max_rows + 1;

// Everything the view keeps while it runs; made afresh for each run.
struct viewer {
  const view_request& request;
  std::vector<std::string>& failed;
  std::vector<std::string> reasons;  // per file, why it cannot be shown
  std::vector<std::string> names;    // per file, as the screen shows it
  std::unique_ptr<viewed_file> file = std::make_unique<viewed_file>();
  int shown = -1;  // the file on the screen
  picture_place at;
  bool auto_scroll = false;
  int pace = view_first_pace;
  overlay over = overlay::none;
  std::string message;  // on the status line until the next key

  viewer(const view_request& r, std::vector<std::string>& f)
      : request(r), failed(f), reasons(r.files.size()) {
    // Names from outside: nothing in them acts on a terminal, in the
    // status line or in the messages said at the end.
    for (const std::string& name : r.files)
      names.push_back(cp437_text(printable_name(input_name(name))));
  }

  int rows() const { return file->source().rows(); }
  int width() const { return file->source().looks().width; }
  // The rows one can scroll through: the picture's, and the line that says
  // where it was cut.
  int height() const { return rows() + (file->source().looks().cut ? 1 : 0); }
  int last_top() const { return std::max(0, height() - at.area); }
  int last_left() const { return std::max(0, width() - screen_columns); }

  void scroll_to(int top) { at.top = std::clamp(top, 0, last_top()); }
  void scroll_across(int left) { at.left = std::clamp(left, 0, last_left()); }

  // The screen as the program finds it after a file was read: a file
  // read through the gallery's reading draws on the console itself.
  void set_screen(cell_layer& layer) {
    set_text_mode(request.rows);
    set_cursor_shape(cursor_hidden);
    show_cell_layer(&layer);
  }

  // Reads file i; false (its reason noted) when it cannot be shown.
  bool open(int i, cell_layer& layer) {
    const std::size_t n = static_cast<std::size_t>(i);
    if (!reasons[n].empty()) return false;
    auto next = std::make_unique<viewed_file>();
    const std::string reason =
        read_view_file(request.files[n], request.reading, request.rows, *next);
    set_screen(layer);
    if (!reason.empty()) {
      reasons[n] = reason;
      failed.push_back(failure_line(request.files[n], reason));
      return false;
    }
    file = std::move(next);
    shown = i;
    at.top = at.left = 0;
    set_layer_font(layer.font, file->looks().font, request.rows);
    return true;
  }

  // Goes from the file shown by step (1 or -1) to the first one that can
  // be shown; says on the status line why those between cannot. False
  // when there is none.
  bool go(int step, cell_layer& layer) {
    for (int i = shown + step; i >= 0 && i < static_cast<int>(names.size());
         i += step) {
      if (open(i, layer)) return true;
      message = "qorart: " + names[static_cast<std::size_t>(i)] + ": " +
                cp437_text(reasons[static_cast<std::size_t>(i)]);
    }
    return false;
  }

  void draw(cell_layer& layer) {
    const int seen = std::clamp(rows_seen(), 1, screen_rows());
    at.area = seen - 1;
    scroll_to(at.top);
    draw_picture(layer, file->source(), at);
    view_status s;
    s.name = names[static_cast<std::size_t>(shown)];
    s.title = file->title;
    s.author = file->author;
    s.message = message;
    s.rows = rows();
    s.more = !file->complete();
    s.width = width();
    s.pace = auto_scroll ? view_paces[pace] : 0;
    draw_status(layer, seen, s, at);
    blank_rows(layer, seen + 1);
    if (over == overlay::help) draw_help(layer, seen);
    if (over == overlay::info) draw_info(layer, seen, s.name, file->info);
  }

  // Does what key asks; false to end.
  bool act(view_key key, cell_layer& layer) {
    const bool wide = width() > screen_columns;
    const int page = std::max(1, at.area - 1);
    switch (key) {
      case view_key::row_up:
        scroll_to(at.top - 1);
        break;
      case view_key::row_down:
        read_to(at.top + 1 + at.area, layer);
        scroll_to(at.top + 1);
        break;
      case view_key::page_up:
        scroll_to(at.top - page);
        break;
      case view_key::page_down:
        read_to(at.top + page + at.area, layer);
        scroll_to(at.top + page);
        break;
      case view_key::wheel_up:
        scroll_to(at.top - 3);
        break;
      case view_key::wheel_down:
        read_to(at.top + 3 + at.area, layer);
        scroll_to(at.top + 3);
        break;
      case view_key::top:
        scroll_to(0);
        break;
      case view_key::bottom:
        read_to(max_rows_read, layer);
        scroll_to(last_top());
        break;
      case view_key::left:
        if (wide)
          scroll_across(at.left - 8);
        else
          go(-1, layer);
        break;
      case view_key::right:
        if (wide)
          scroll_across(at.left + 8);
        else
          go(1, layer);
        break;
      case view_key::next_file:
        go(1, layer);
        break;
      case view_key::previous_file:
        go(-1, layer);
        break;
      case view_key::auto_scroll:
        auto_scroll = !auto_scroll;
        break;
      case view_key::faster:
        pace = std::min(pace + 1, static_cast<int>(std::size(view_paces)) - 1);
        break;
      case view_key::slower:
        pace = std::max(pace - 1, 0);
        break;
      case view_key::help:
        over = overlay::help;
        break;
      case view_key::info:
        over = overlay::info;
        break;
      case view_key::quit:
        return false;
      case view_key::rows_seen:
      case view_key::none:
        break;
    }
    return true;
  }

  // Reads on until the picture has n rows (or is whole).
  void read_to(int n, cell_layer& layer) {
    while (!file->complete() && rows() < n) read_block(layer);
  }

  void read_block(cell_layer& layer) {
    std::string reason;
    if (file->read_more(reason) || reason.empty()) return;
    failed.push_back(
        failure_line(request.files[static_cast<std::size_t>(shown)], reason));
    message = "qorart: " + names[static_cast<std::size_t>(shown)] + ": " +
              cp437_text(reason);
    draw(layer);
  }

  // The next key. Meanwhile the rest of the file is read, a block at a
  // time, and shown after 1, 2, 4 ... 16 blocks, then every 16: art that
  // rewrites its top (an animation) would otherwise send a whole screen a
  // block, while a key still gets an answer within about a frame. The
  // picture scrolls on its own while that is on, a row at each step of the
  // pace, until its end or a key.
  view_key next_key(cell_layer& layer) {
    constexpr int most_unshown = 16;
    int unshown = 0, show_after = 1;
    // What is there shows before the next block is read: a file's first
    // screen waits for no more of it.
    if (!file->complete()) delay_millis(0);
    while (!file->complete() && !key_waiting()) {
      read_block(layer);
      if (++unshown < show_after && !file->complete()) continue;
      draw(layer);
      delay_millis(0);  // shows it, and takes in a key
      unshown = 0;
      show_after = std::min(show_after * 2, most_unshown);
    }
    while (auto_scroll && over == overlay::none && !key_waiting()) {
      if (at.top >= last_top()) {
        auto_scroll = false;
        draw(layer);
        break;
      }
      delay_millis(static_cast<unsigned>(1000 / view_paces[pace]));
      if (key_waiting()) break;
      scroll_to(at.top + 1);
      draw(layer);
    }
    const uint8_t k = read_key();
    return view_key_of(k, k == 0 ? read_key() : 0);
  }
};

// Its cells and font are more than a stack should hold.
cell_layer view_layer;

}  // namespace

void view_files(const view_request& r, std::vector<std::string>& failed) {
  viewer v(r, failed);
  if (!v.go(1, view_layer)) {
    show_cell_layer(nullptr);
    return;
  }
  ask_host_events(event_wheel | event_rows_seen);
  for (;;) {
    v.draw(view_layer);
    const view_key key = v.next_key(view_layer);
    v.message.clear();
    if (key == view_key::rows_seen) continue;  // drawn again for them
    if (v.over != overlay::none) {
      // Any key takes a box away.
      v.over = overlay::none;
      continue;
    }
    if (!v.act(key, view_layer)) break;
  }
  ask_host_events(0);
  show_cell_layer(nullptr);
}
