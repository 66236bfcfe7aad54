// Bytes the terminal host writes, against the least the content needs.
//
// Each art file is drawn through the interpreter on the 80x25 model: the
// picture the gallery shows at its end, and (NAME*) the picture on the way
// that needs the most bytes. The host's frame renderer then turns the model
// into terminal bytes:
//   frame  the whole picture on a terminal that shows nothing of ours yet
//   fade   the 64 steps of a fade-in over that picture, each step against
//          the one before (all steps; the step to level 32; the worst step)
//   unchanged  bytes of frames with nothing to show: the same model again,
//          and fade steps that change no colour the terminal shows (must
//          be 0)
// The least a frame needs is the UTF-8 bytes of every glyph drawn plus one
// colour change per run of equal colours (only the colours that change,
// in the depth's own notation); for a fade step, the same over the cells
// whose looks changed. Moves, brackets and resets are what we pay on top.
//
// Usage: frame_bench [FILE|DIR]...   (art files; a directory: all its files)
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ansi/ansi.h"
#include "bench/figures.h"
#include "console/cp437.h"
#include "console/null_host.h"
#include "console/screen.h"
#include "console/screen_helpers.h"
#include "console/terminal/private/terminal_frame.h"
#include "intro_image.h"

namespace {

struct looks {
  bool blink;
  uint32_t fg, bg;
  bool operator==(const looks&) const = default;
};

looks cell_looks(colour_depth depth, const console_state& m, uint8_t attr) {
  return {(attr & 0x80) != 0, resolve_text_colour(depth, m.palette, attr & 15),
          resolve_text_colour(depth, m.palette, (attr >> 4) & 7)};
}

std::size_t digits(uint32_t v) { return std::to_string(v).size(); }

// Bytes of one colour in an SGR's parameter list.
std::size_t colour_bytes(colour_depth depth, bool background, uint32_t c) {
  switch (depth) {
    case colour_depth::truecolor:  // 38;2;R;G;B
      return 5 + digits(c >> 16) + 1 + digits((c >> 8) & 0xFF) + 1 +
             digits(c & 0xFF);
    case colour_depth::indexed256:  // 38;5;N
      return 5 + digits(c);
    case colour_depth::basic16:  // 3N or 9N, 4N or 10N
      break;
  }
  return background && c >= 8 ? 3 : 2;
}

// The shortest SGR that turns from (or, at the start, to) these looks.
std::size_t change_bytes(colour_depth depth, const looks* from,
                         const looks& to) {
  std::size_t params = 0, n = 0;
  auto add = [&](std::size_t b) {
    n += b;
    ++params;
  };
  if (!from || from->fg != to.fg) add(colour_bytes(depth, false, to.fg));
  if (!from || from->bg != to.bg) add(colour_bytes(depth, true, to.bg));
  if (from ? from->blink != to.blink : to.blink) add(to.blink ? 1 : 2);
  return params == 0 ? 0 : 3 + n + (params - 1);  // ESC [ ... m
}

std::size_t glyph_bytes(uint8_t c) {
  char b[4];
  return cp437_utf8(c, b);
}

// The least for the cells of m that differ from before (all when before is
// null): their glyphs plus one colour change per run of equal looks.
std::size_t least_bytes(colour_depth depth, const console_state& m,
                        const console_state* before) {
  std::size_t n = 0;
  bool have = false;
  looks last{};
  for (int i = 0; i < screen_columns * m.rows; ++i) {
    const uint8_t ch = m.cells[2 * i], attr = m.cells[2 * i + 1];
    const looks now = cell_looks(depth, m, attr);
    if (before) {
      const uint8_t bch = before->cells[2 * i],
                    battr = before->cells[2 * i + 1];
      if (bch == ch && cell_looks(depth, *before, battr) == now) continue;
    }
    n += glyph_bytes(ch);
    if (!have || !(now == last))
      n += change_bytes(depth, have ? &last : nullptr, now);
    last = now;
    have = true;
  }
  return n;
}

std::vector<char> out(frame_renderer::max_frame_bytes);

struct figures {
  std::size_t frame_written = 0, frame_least = 0;
  std::size_t fade_written = 0, fade_least = 0;
  double worst_step = 0;  // largest ratio of one fade step
  double mid_step = -1;   // ratio of the step to level 32, -1: nothing to do
  // Bytes of frames with nothing to show: the model unchanged, and fade
  // steps that change no colour the terminal shows.
  std::size_t same_written = 0;
};

figures measure(colour_depth depth, const console_state& picture) {
  figures f;
  console_state m = picture;
  frame_renderer r(depth);
  r.resize(screen_columns, m.rows);
  f.frame_written = r.render(m, out.data());
  f.frame_least = least_bytes(depth, m, nullptr);
  f.same_written = r.render(m, out.data());

  // Fade-in over the picture: the standard registers scaled level by level,
  // as set_brightness does it.
  uint8_t standard[256][3];
  load_standard_palette(standard);
  auto set_level = [&](int level) {
    for (int i = 0; i < 64; ++i)
      for (int k = 0; k < 3; ++k)
        m.palette[i][k] = static_cast<uint8_t>(standard[i][k] * level / 63);
  };
  set_level(0);
  r.invalidate();
  r.render(m, out.data());
  for (int level = 1; level <= 63; ++level) {
    const console_state before = m;
    set_level(level);
    const std::size_t written = r.render(m, out.data());
    const std::size_t least = least_bytes(depth, m, &before);
    f.fade_written += written;
    f.fade_least += least;
    if (level == 32 && least > 0) f.mid_step = double(written) / double(least);
    if (least > 0)
      f.worst_step = std::max(f.worst_step, double(written) / double(least));
    else
      f.same_written += written;
  }
  f.same_written += r.render(m, out.data());
  return f;
}

std::string read_art(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::string s((std::istreambuf_iterator<char>(in)), {});
  // The pager stops at the end-of-text mark.
  if (const auto eot = s.find('\x1a'); eot != std::string::npos) s.resize(eot);
  return s;
}

// Draws the art; the picture at its end, and the one on the way that needs
// the most bytes (looked at every 1024 bytes of the file).
void draw_art(const std::string& bytes, console_state& last,
              console_state& densest) {
  reset_console();
  set_text_mode(25);
  ansi_init();
  text_attr = 0;
  clear_screen();
  std::size_t most = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    ansi_put(static_cast<uint8_t>(bytes[i]));
    if ((i + 1) % 1024 == 0 || i + 1 == bytes.size()) {
      const std::size_t least =
          least_bytes(colour_depth::truecolor, console, nullptr);
      if (least > most) {
        most = least;
        densest = console;
      }
    }
  }
  last = console;
}

console_state draw_intro() {
  reset_console();
  set_text_mode(25);
  std::copy(intro_image, intro_image + intro_image_size, console.cells);
  return console;
}

const char* depth_name(colour_depth d) {
  switch (d) {
    case colour_depth::truecolor:
      return "truecolor";
    case colour_depth::indexed256:
      return "256";
    case colour_depth::basic16:
      break;
  }
  return "16";
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::filesystem::path> files;
  for (int i = 1; i < argc; ++i) {
    const std::filesystem::path p = argv[i];
    if (std::filesystem::is_directory(p)) {
      std::vector<std::filesystem::path> in_dir;
      for (const auto& e : std::filesystem::directory_iterator(p))
        if (e.is_regular_file()) in_dir.push_back(e.path());
      std::sort(in_dir.begin(), in_dir.end());
      files.insert(files.end(), in_dir.begin(), in_dir.end());
    } else {
      files.push_back(p);
    }
  }

  null_host host;
  struct picture {
    std::string name;
    console_state state;
  };
  std::vector<picture> pictures;
  pictures.push_back({"(intro screen)", draw_intro()});
  for (const auto& p : files) {
    const std::string bytes = read_art(p);
    if (bytes.find('\x1b') == std::string::npos) continue;  // no art
    static const std::string* art;
    static console_state last, densest;
    art = &bytes;
    run_program(host, [] { draw_art(*art, last, densest); });
    const std::string name = p.filename().string();
    pictures.push_back({name, last});
    if (std::memcmp(last.cells, densest.cells, sizeof last.cells) != 0)
      pictures.push_back({name + "*", densest});
  }

  bool all_met = true;
  for (colour_depth depth : {colour_depth::truecolor, colour_depth::indexed256,
                             colour_depth::basic16}) {
    std::printf("\ncolour depth %s\n", depth_name(depth));
    std::printf("%-16s %7s %7s %6s   %8s %8s %6s %6s %6s   %s\n", "picture",
                "frame", "least", "ratio", "fade", "least", "ratio", "step32",
                "worst", "unchanged");
    double worst_frame = 0, worst_fade = 0;
    std::vector<double> frame_ratios;
    std::size_t same = 0;
    for (const picture& pic : pictures) {
      const figures f = measure(depth, pic.state);
      const double frame_ratio =
          double(f.frame_written) / double(f.frame_least);
      const double fade_ratio =
          f.fade_least ? double(f.fade_written) / double(f.fade_least) : 0;
      worst_frame = std::max(worst_frame, frame_ratio);
      frame_ratios.push_back(frame_ratio);
      worst_fade = std::max(worst_fade, fade_ratio);
      same += f.same_written;
      char mid[16] = "     -";
      if (f.mid_step >= 0) std::snprintf(mid, sizeof mid, "%6.3f", f.mid_step);
      std::printf("%-16s %7zu %7zu %6.3f   %8zu %8zu %6.3f %s %6.3f   %zu\n",
                  pic.name.c_str(), f.frame_written, f.frame_least, frame_ratio,
                  f.fade_written, f.fade_least, fade_ratio, mid, f.worst_step,
                  f.same_written);
    }
    const bool met = worst_frame <= 1.25 && same == 0;
    all_met = all_met && met;
    std::sort(frame_ratios.begin(), frame_ratios.end());
    std::printf(
        "frame ratio median %.3f, worst %.3f; worst whole-fade ratio %.3f; "
        "bytes for frames with nothing to show %zu: %s\n",
        frame_ratios[frame_ratios.size() / 2], worst_frame, worst_fade, same,
        met ? "goal met" : "goal NOT met");
    char measured[96];
    std::snprintf(measured, sizeof measured,
                  "worst %.3fx, median %.3fx; %zu bytes unchanged", worst_frame,
                  frame_ratios[frame_ratios.size() / 2], same);
    record_figure(
        std::string("bytes of a full-screen art frame, ") + depth_name(depth),
        "within 1.25x of the least; none when nothing changed", measured, met);
  }
  return all_met ? 0 : 1;
}
