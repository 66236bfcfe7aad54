#include "art/view/view_reading.h"

#include <algorithm>
#include <sstream>

#include "art/art_info.h"
#include "console/cp437.h"
#include "console/utf8.h"

namespace {

int rows_kept(int width) {
  return std::min(view_max_rows, view_max_cells / std::max(width, 1));
}

// qorart info's lines of the file, without the first (its name: the box's
// title), as the screen shows them.
std::vector<std::string> info_lines(const std::string& path,
                                    const reading_plan& plan, bool ignored) {
  std::ostringstream text;
  write_info_lines(text, {path, plan, ignored});
  std::vector<std::string> lines;
  std::istringstream in(text.str());
  std::string line;
  std::getline(in, line);
  while (std::getline(in, line)) lines.push_back(cp437_text(line));
  return lines;
}

}  // namespace

std::string cp437_text(std::string_view utf8) {
  std::string out;
  while (!utf8.empty()) {
    const utf8_char c = utf8_decode(utf8);
    const int b = c.size > 0 ? unicode_to_cp437(c.code) : -1;
    out.push_back(b >= 0 ? static_cast<char>(b) : '?');
    utf8.remove_prefix(c.size > 0 ? c.size : 1);
  }
  return out;
}

bool viewed_file::read_more(std::string& reason) {
  if (!text_) return false;
  if (text_->read_block(reason)) return true;
  // A file that draws nothing is one blank row.
  if (picture_.packed->rows() == 0) picture_.packed->row_to_draw(0);
  text_.reset();
  close_art_input(in_);
  return false;
}

std::string read_view_file(const std::string& path, const reading_choices& how,
                           int rows, viewed_file& out) {
  std::string reason;
  if (!open_art_input(path, out.in_, reason)) return reason;
  out.plan_ = plan_for(path, out.in_, how);
  const reading_plan& plan = out.plan_;
  if (plan.sauce && !how.no_sauce) {
    out.title = plan.sauce->title;
    out.author = plan.sauce->author;
  }
  out.info = info_lines(path, plan, how.no_sauce);
  if (plan.reading == art_reading::scene && plan.format == art_format::ansi) {
    // Text is read a block at a time: the first screen is shown as soon
    // as its rows are there.
    packed_picture& p =
        out.picture_.packed.emplace(plan.width, rows_kept(plan.width));
    set_plan_looks(p.looks(), plan);
    out.text_.emplace(out.in_, plan, p);
    while (p.rows() < rows && out.read_more(reason)) {
    }
    return reason;
  }
  reason = read_picture(out.in_, plan, out.picture_, rows_kept(plan.width));
  close_art_input(out.in_);
  return reason;
}
