#include "art/view/view_keys.h"

#include "console/keys.h"

namespace {

struct key_entry {
  uint8_t code;
  view_key key;
};

constexpr key_entry characters[] = {
    {' ', view_key::page_down},     {'n', view_key::next_file},
    {'N', view_key::next_file},     {key_tab, view_key::next_file},
    {'p', view_key::previous_file}, {'P', view_key::previous_file},
    {'a', view_key::auto_scroll},   {'A', view_key::auto_scroll},
    {'+', view_key::faster},        {'=', view_key::faster},
    {'-', view_key::slower},        {'i', view_key::info},
    {'I', view_key::info},          {'q', view_key::quit},
    {'Q', view_key::quit},          {key_esc, view_key::quit},
};

constexpr key_entry extended[] = {
    {scan_up, view_key::row_up},
    {scan_down, view_key::row_down},
    {scan_page_up, view_key::page_up},
    {scan_page_down, view_key::page_down},
    {scan_home, view_key::top},
    {scan_end, view_key::bottom},
    {scan_left, view_key::left},
    {scan_right, view_key::right},
    {scan_shift_tab, view_key::previous_file},
    {scan_f1, view_key::help},
    {scan_wheel_up, view_key::wheel_up},
    {scan_wheel_down, view_key::wheel_down},
    {scan_rows_seen, view_key::rows_seen},
};

}  // namespace

view_key view_key_of(uint8_t byte, uint8_t scan) {
  if (byte == 0) {
    for (const key_entry& e : extended)
      if (e.code == scan) return e.key;
    return view_key::none;
  }
  for (const key_entry& e : characters)
    if (e.code == byte) return e.key;
  return view_key::none;
}
