// Interpreter throughput in MB/s, side by side with libvterm on the same
// bytes: generated art-like input and, with --dir DIR, every file of DIR.
//
// Each input runs as
//   ansi/NAME        our interpreter on the 80x25 console model
//   vterm/NAME       libvterm (80x25, screen layer, UTF-8 mode), same bytes
//   vterm_utf8/NAME  libvterm on the same art transcoded to UTF-8 first, as
//                    a modern renderer of code page 437 art would need it;
//                    MB/s still counts the original bytes
//   pager/NAME       (files only) page_file on the file, no page stops:
//                    file reading, interpreter and keyboard poll
// and a table of ratios follows the usual report.
#include <benchmark/benchmark.h>
#include <unistd.h>
#include <vterm.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "ansi/ansi.h"
#include "ansi/pager.h"
#include "console/cp437.h"
#include "console/null_host.h"
#include "console/screen.h"

namespace {

// Keys never wait; the one wait at the end of a display gets a key at once.
null_host quiet;

struct input {
  std::string name;
  std::string bytes;  // up to the first byte 26, as the pager shows it
  std::string utf8;   // the same, code page 437 glyphs as UTF-8
  bool is_file = false;
};

std::string to_utf8(const std::string& bytes) {
  std::string out;
  out.reserve(bytes.size() * 2);
  for (char ch : bytes) {
    const auto c = static_cast<uint8_t>(ch);
    if (c < 0x80) {
      out.push_back(ch);
    } else {
      char u[3];
      out.append(u, cp437_utf8(c, u));
    }
  }
  return out;
}

// Art-like input: dense colour changes, cursor moves, block characters,
// lines longer than the screen that wrap, and enough rows to scroll.
std::string generated_art(std::size_t size) {
  static const uint8_t blocks[] = {0xDB, 0xDC, 0xDF, 0xDD, 0xDE,
                                   0xB0, 0xB1, 0xB2, 0xFE, ' '};
  std::string s;
  uint32_t seed = 12345;
  auto next = [&](uint32_t n) {
    seed = seed * 1664525u + 1013904223u;
    return (seed >> 8) % n;
  };
  char seq[32];
  while (s.size() < size) {
    const uint32_t line_length = 40 + next(120);  // some wrap
    for (uint32_t col = 0; col < line_length;) {
      switch (next(10)) {
        case 0:
        case 1:
        case 2:
          std::snprintf(seq, sizeof seq, "\x1b[%u;%u;%um", next(2),
                        30 + next(8), 40 + next(8));
          s += seq;
          break;
        case 3:
          std::snprintf(seq, sizeof seq, "\x1b[%um", 30 + next(8));
          s += seq;
          break;
        case 4:
          std::snprintf(seq, sizeof seq, "\x1b[%uC", 1 + next(9));
          s += seq;
          col += 3;
          break;
        default:
          break;
      }
      for (uint32_t run = 1 + next(8); run > 0; --run, ++col)
        s.push_back(static_cast<char>(blocks[next(sizeof blocks)]));
    }
    if (next(20) == 0) s += "\x1b[s\x1b[1;1H\x1b[0m\xdb\xdb\x1b[u";
    s += "\r\n";
  }
  return s;
}

// Document-like input: plain lines of text.
std::string generated_text(std::size_t size) {
  static const char words[] = "the quick brown fox jumps over a lazy dog ";
  std::string s;
  while (s.size() < size) {
    for (int i = 0; i < 2; ++i) s += words;
    s += "\r\n";
  }
  return s;
}

std::vector<input> inputs;

void feed_ansi(benchmark::State& state, const input* in) {
  static benchmark::State* st;
  static const input* current;
  st = &state;
  current = in;
  reset_console();
  ansi_init();
  run_program(quiet, [] {
    for (auto _ : *st) {
      for (char c : current->bytes) ansi_put(static_cast<uint8_t>(c));
      benchmark::ClobberMemory();
    }
  });
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(in->bytes.size()));
}

void feed_vterm(benchmark::State& state, const input* in, bool transcoded) {
  VTerm* vt = vterm_new(25, 80);
  vterm_set_utf8(vt, 1);
  // Replies to queries in the art go nowhere.
  vterm_output_set_callback(
      vt, [](const char*, size_t, void*) {}, nullptr);
  VTermScreen* screen = vterm_obtain_screen(vt);
  vterm_screen_reset(screen, 1);
  const std::string& bytes = transcoded ? in->utf8 : in->bytes;
  for (auto _ : state) {
    vterm_input_write(vt, bytes.data(), bytes.size());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(in->bytes.size()));
  vterm_free(vt);
}

void show_file(benchmark::State& state, const input* in) {
  static benchmark::State* st;
  static const input* current;
  st = &state;
  current = in;
  reset_console();
  ansi_init();
  run_program(quiet, [] {
    for (auto _ : *st) {
      page_file(current->name, 0);
      benchmark::ClobberMemory();
    }
  });
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(in->bytes.size()));
}

// Keeps each run's MB/s for the ratio table; with repetitions, the median.
class ratio_reporter : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> mb_per_s;
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) {
      const auto it = r.counters.find("bytes_per_second");
      if (it == r.counters.end() || r.error_occurred) continue;
      if (r.run_type == Run::RT_Aggregate && r.aggregate_name != "median")
        continue;
      mb_per_s[r.run_name.str()] = it->second.value / 1e6;
    }
    ConsoleReporter::ReportRuns(runs);
  }
};

// One figure and its ratio to ours, or "-" where the run was filtered out.
void print_pair(double ours, double theirs) {
  if (theirs > 0)
    std::printf(" %10.1f %6.1fx", theirs, ours / theirs);
  else
    std::printf(" %10s %7s", "-", "");
}

void print_ratios(const ratio_reporter& r) {
  auto get = [&](const std::string& name) {
    const auto it = r.mb_per_s.find(name);
    return it == r.mb_per_s.end() ? 0.0 : it->second;
  };
  std::printf("\n%-16s %10s %10s %7s %10s %7s %10s\n", "input (MB/s)", "ansi",
              "vterm", "ratio", "vterm_utf8", "ratio", "pager");
  // Totals over the files: time for all their bytes, per renderer.
  double total = 0, ansi_time = 0, vterm_time = 0, utf8_time = 0;
  bool all_measured = true;
  for (const input& in : inputs) {
    const double a = get("ansi/" + in.name);
    if (a == 0) continue;
    const double v = get("vterm/" + in.name);
    const double u = get("vterm_utf8/" + in.name);
    const double p = get("pager/" + in.name);
    std::printf("%-16s %10.1f", in.name.c_str(), a);
    print_pair(a, v);
    print_pair(a, u);
    if (p > 0)
      std::printf(" %10.1f\n", p);
    else
      std::printf(" %10s\n", "-");
    if (!in.is_file) continue;
    const double mb = static_cast<double>(in.bytes.size()) / 1e6;
    total += mb;
    ansi_time += mb / a;
    vterm_time += v > 0 ? mb / v : 0;
    utf8_time += u > 0 ? mb / u : 0;
    all_measured = all_measured && v > 0 && u > 0;
  }
  if (total > 0 && all_measured)
    std::printf("%-16s %10.1f %10.1f %6.1fx %10.1f %6.1fx\n", "all files",
                total / ansi_time, total / vterm_time, vterm_time / ansi_time,
                total / utf8_time, utf8_time / ansi_time);
}

void add_input(std::string name, std::string bytes, bool is_file) {
  input in;
  in.name = std::move(name);
  const auto end = bytes.find('\x1a');
  if (end != std::string::npos) bytes.resize(end);
  in.bytes = std::move(bytes);
  in.utf8 = to_utf8(in.bytes);
  in.is_file = is_file;
  inputs.push_back(std::move(in));
}

}  // namespace

int main(int argc, char** argv) {
  // Our own flag first: --dir DIR (or --dir=DIR).
  std::string dir;
  int out = 1;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--dir" && i + 1 < argc)
      dir = argv[++i];
    else if (a.rfind("--dir=", 0) == 0)
      dir = a.substr(6);
    else
      argv[out++] = argv[i];
  }
  argc = out;

  inputs.reserve(64);
  add_input("generated_art", generated_art(1 << 20), false);
  add_input("generated_text", generated_text(1 << 20), false);
  if (!dir.empty()) {
    std::vector<std::filesystem::path> files;
    for (const auto& e : std::filesystem::directory_iterator(dir))
      if (e.is_regular_file()) files.push_back(e.path());
    std::sort(files.begin(), files.end());
    for (const auto& f : files) {
      std::ifstream in(f, std::ios::binary);
      add_input(f.filename().string(),
                std::string(std::istreambuf_iterator<char>(in), {}), true);
    }
    // page_file opens names in the current directory.
    if (chdir(dir.c_str()) != 0) {
      std::perror(dir.c_str());
      return 1;
    }
  }
  for (const input& in : inputs) {
    benchmark::RegisterBenchmark(("ansi/" + in.name).c_str(), feed_ansi, &in);
    benchmark::RegisterBenchmark(("vterm/" + in.name).c_str(), feed_vterm, &in,
                                 false);
    benchmark::RegisterBenchmark(("vterm_utf8/" + in.name).c_str(), feed_vterm,
                                 &in, true);
    if (in.is_file && in.name.size() <= 255)
      benchmark::RegisterBenchmark(("pager/" + in.name).c_str(), show_file,
                                   &in);
  }

  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  ratio_reporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  print_ratios(reporter);
  benchmark::Shutdown();
  return 0;
}
