// Bytes the terminal host writes for qorart view's one-row scrolls, against
// the least a scroll needs: the new row's glyphs and colour changes, and
// the status line's cells that changed.
//
// The art files are put one after another (each cut at its byte 26) into
// about 1 MB of art in a temporary folder. qorart view shows it on the
// test host, 80x25; after every Down its screen goes through the terminal
// host's frame renderer, as the terminal host would send it. The least of
// a step is the UTF-8 of the new row's glyphs plus one colour change per
// run of equal colours (only the colours that change, in the depth's own
// notation), and the same for the status line's changed cells.
//
// Usage: view_bench [FILE|DIR]...   (art files; a directory: all its files)
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "art/view/view.h"
#include "bench/figures.h"
#include "console/cell_layer.h"
#include "console/cp437.h"
#include "console/screen.h"
#include "console/terminal/private/terminal_frame.h"
#include "console/test_host/test_host.h"

namespace {

namespace fs = std::filesystem;

struct looks {
  bool blink;
  uint32_t fg, bg;
  bool operator==(const looks&) const = default;
};

std::size_t digits(uint32_t v) { return std::to_string(v).size(); }

// 38;2;R;G;B or 48;2;R;G;B.
std::size_t colour_bytes(uint32_t c) {
  return 5 + digits(c >> 16) + 1 + digits((c >> 8) & 0xFF) + 1 +
         digits(c & 0xFF);
}

std::size_t change_bytes(const looks* from, const looks& to) {
  std::size_t params = 0, n = 0;
  auto add = [&](std::size_t b) {
    n += b;
    ++params;
  };
  if (!from || from->fg != to.fg) add(colour_bytes(to.fg));
  if (!from || from->bg != to.bg) add(colour_bytes(to.bg));
  if (from ? from->blink != to.blink : to.blink) add(to.blink ? 1 : 2);
  return params == 0 ? 0 : 3 + n + (params - 1);
}

// The least for the cells of a row (those that differ from before, when
// there is a before): glyphs, and a colour change per run of equal looks.
std::size_t least_bytes(const layer_cell* row, const layer_cell* before) {
  std::size_t n = 0;
  bool have = false;
  looks last{};
  for (int x = 0; x < screen_columns; ++x) {
    if (before && row[x] == before[x]) continue;
    const looks now = {row[x].blinks(), row[x].fg, row[x].bg};
    char b[4];
    n += cp437_utf8(static_cast<uint8_t>(row[x].code & 0xFF), b);
    if (!have || !(now == last)) n += change_bytes(have ? &last : nullptr, now);
    last = now;
    have = true;
  }
  return n;
}

std::string art_of(const std::vector<std::string>& args) {
  std::vector<fs::path> files;
  for (const std::string& a : args) {
    if (fs::is_directory(a)) {
      for (const auto& e : fs::directory_iterator(a))
        if (e.is_regular_file()) files.push_back(e.path());
    } else {
      files.push_back(a);
    }
  }
  std::sort(files.begin(), files.end());
  std::vector<std::string> arts;
  for (const fs::path& p : files) {
    std::ifstream f(p, std::ios::binary);
    std::string data{std::istreambuf_iterator<char>(f), {}};
    data = data.substr(0, data.find('\x1a'));
    if (data.find("\x1b[") != std::string::npos) arts.push_back(data);
  }
  std::string out;
  while (!arts.empty() && out.size() < 1000 * 1000)
    for (const std::string& a : arts) out += a;
  return out.substr(0, 1000 * 1000);
}

// The scroll steps' figures, gathered at each key read.
struct scroll_figures {
  std::vector<double> ratios;
  std::size_t written = 0, least = 0;
  int steps = 0;
};

struct recorder {
  frame_renderer renderer{colour_depth::truecolor};
  std::vector<char> out = std::vector<char>(frame_renderer::max_frame_bytes);
  std::vector<layer_cell> before;
  scroll_figures f;
  int reads = 0;
};

void at_read(void* context) {
  recorder& r = *static_cast<recorder*>(context);
  const std::size_t written = r.renderer.render(console, r.out.data());
  const layer_cell* now = console.layer->cells;
  // Every second read is a Down's scan code: nothing new to show there.
  if (r.reads++ % 2 == 1) return;
  if (!r.before.empty()) {
    const std::size_t least =
        least_bytes(now + 23 * screen_columns, nullptr) +
        least_bytes(now + 24 * screen_columns,
                    r.before.data() + 24 * screen_columns);
    r.f.written += written;
    r.f.least += least;
    r.f.ratios.push_back(static_cast<double>(written) /
                         static_cast<double>(least));
    ++r.f.steps;
  }
  r.before.assign(now, now + 25 * screen_columns);
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  const std::string art =
      art_of(args.empty() ? std::vector<std::string>{"."} : args);
  if (art.empty()) {
    std::fprintf(stderr, "view_bench: no art files\n");
    return 2;
  }
  const fs::path dir = fs::temp_directory_path() / "qor-view-bench";
  fs::create_directories(dir);
  const fs::path file = dir / "ART-1M.ANS";
  std::ofstream(file, std::ios::binary) << art;

  constexpr int steps = 400;
  std::string keys;
  for (int i = 0; i < steps; ++i) keys += std::string("\0\x50", 2);
  keys += "q";
  test_host host(keys);
  recorder r;
  r.renderer.resize(80, 25);
  host.on_key_read(at_read, &r);
  view_request request;
  request.files = {file.string()};
  std::vector<std::string> failed;
  run_program(host, [&] { view_files(request, failed); });
  fs::remove_all(dir);
  if (!failed.empty() || r.f.steps == 0) {
    std::fprintf(stderr, "view_bench: the art could not be shown\n");
    return 2;
  }
  std::vector<double> sorted = r.f.ratios;
  std::sort(sorted.begin(), sorted.end());
  const double overall =
      static_cast<double>(r.f.written) / static_cast<double>(r.f.least);
  std::printf(
      "qorart view, one-row scrolls of %zu bytes of art (truecolor, 80x25):\n"
      "  %d scrolls: %zu bytes written, least %zu: %.3fx; per scroll median "
      "%.3fx, worst %.3fx\n",
      art.size(), r.f.steps, r.f.written, r.f.least, overall,
      sorted[sorted.size() / 2], sorted.back());
  const bool met = overall <= 1.25;
  std::printf("goal (bytes per one-row scroll within 1.25x of the least): %s\n",
              met ? "met" : "NOT met");
  char measured[96];
  std::snprintf(measured, sizeof measured,
                "%.3fx over %d scrolls, worst scroll %.3fx", overall, r.f.steps,
                sorted.back());
  record_figure("qorart view: bytes of a one-row scroll",
                "within 1.25x of the least", measured, met);
  return met ? 0 : 1;
}
