// Interpreter throughput in MB/s of the original bytes, side by side on the
// same bytes: generated art-like input and every file of each --dir DIR.
//
// Each input runs as
//   limit/NAME       the least any interpreter can do with the bytes: one
//                    2-byte cell written per byte, every byte taken as
//                    printable, into an 80x25 array
//   ansi/NAME        our interpreter on the 80x25 console model, the bytes
//                    handed over as the pager hands them (ansi_write)
//   pager/NAME       (files only) page_open_file, no page stops, on a file
//                    of NAME's bytes over and over to 1 MB, held open and
//                    read again from its start (so that opening it,
//                    clearing the screen and the key at the end count for
//                    next to nothing), on a live host whose device shows
//                    nothing: the file's reads, the keyboard sampling
//                    qorview does, the interpreter; MB/s of those bytes
//   vterm/NAME       libvterm (80x25, screen layer, UTF-8 mode), same bytes
//   vterm_utf8/NAME  libvterm on the same art transcoded to UTF-8 first, as
//                    a modern renderer of code page 437 art would need it
//
// Machines are noisy, so every benchmark runs once a round, one after
// another, for --rounds rounds (11 unless told); a figure is the median
// over the rounds and a ratio the median of the rounds' ratios, each of
// two figures measured one right after the other.
//
// Goals, on every file: ansi at least 0.5x limit, pager at least 0.8x
// ansi, ansi at least 2x vterm. Exit status 1 when one is missed (or was
// not measured), 0 when all are met.
//
// Usage: ansi_bench [--dir DIR]... [--rounds N] [benchmark flags...]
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
#include "bench/figures.h"
#include "console/cp437.h"
#include "console/files.h"
#include "console/live_host.h"
#include "console/null_host.h"
#include "console/screen.h"

namespace {

constexpr double interpreter_goal = 0.5;  // of the limit
constexpr double pager_goal = 0.8;        // of the interpreter
constexpr double vterm_goal = 2.0;        // times libvterm

// Keys never wait.
null_host quiet;

// The live hosts' keyboard sampling and frame timing on a device that
// shows nothing and gets a key only when the program waits for one.
class silent_device final : public live_host {
 public:
  silent_device() { take_keys_from(keys_); }
  void tone(unsigned) override {}
  void silence() override {}
  void beep() override {}

 private:
  void show_frame() override {}
  void wait_input(int64_t) override {
    if (waiting_) keys_.take(press_key(pc_key::enter, 0));
    waiting_ = false;
  }
  int64_t key_wait_until() override {
    waiting_ = true;
    return -1;
  }
  void end() override {}

  pc_key_queue keys_;
  bool waiting_ = false;
};

struct input {
  std::string name;
  std::string repeated;  // files only: the bytes over and over, for pager/
  std::size_t repeated_size = 0;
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
      char u[4];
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

void count_bytes(benchmark::State& state, std::size_t bytes) {
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(bytes));
}

void feed_limit(benchmark::State& state, const input* in) {
  static uint8_t cells[25][80][2];
  for (auto _ : state) {
    int row = 0, column = 0;
    for (char c : in->bytes) {
      cells[row][column][0] = static_cast<uint8_t>(c);
      cells[row][column][1] = 0x07;
      if (++column == 80) {
        column = 0;
        if (++row == 25) row = 0;
      }
    }
    benchmark::DoNotOptimize(cells);
    benchmark::ClobberMemory();
  }
  count_bytes(state, in->bytes.size());
}

void interpret(const std::string& bytes) {
  std::span<const uint8_t> rest(reinterpret_cast<const uint8_t*>(bytes.data()),
                                bytes.size());
  while (!rest.empty()) rest = rest.subspan(ansi_write(rest));
}

void feed_ansi(benchmark::State& state, const input* in) {
  reset_console();
  ansi_init();
  run_program(quiet, [&] {
    // Scrolling as the pager has it scroll.
    const turning_scrolls scrolls;
    for (auto _ : state) {
      interpret(in->bytes);
      benchmark::ClobberMemory();
    }
  });
  count_bytes(state, in->bytes.size());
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
  count_bytes(state, in->bytes.size());
  vterm_free(vt);
}

pc_file shown;

void show_file(benchmark::State& state, const input* in) {
  silent_device device;
  reset_console();
  ansi_init();
  run_program(device, [&] {
    if (open_plain_file(shown, in->repeated.c_str(), in->name) != 0) {
      state.SkipWithError("cannot open the file");
      return;
    }
    for (auto _ : state) {
      lseek(shown.fd, 0, SEEK_SET);
      shown.pos = shown.len = 0;
      shown.at_physical_end = false;
      page_open_file(shown, 0);
      benchmark::ClobberMemory();
    }
    close_file(shown);
  });
  count_bytes(state, in->repeated_size);
}

// Every round's MB/s of each benchmark, in the order of the rounds.
class round_reporter : public benchmark::BenchmarkReporter {
 public:
  std::map<std::string, std::vector<double>> mb_per_s;

  bool ReportContext(const Context&) override { return true; }
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) {
      const auto it = r.counters.find("bytes_per_second");
      if (it == r.counters.end() || r.error_occurred ||
          r.run_type != Run::RT_Iteration)
        continue;
      mb_per_s[r.run_name.str()].push_back(it->second.value / 1e6);
    }
  }
};

double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The figures of one input: medians over the rounds, 0 where not measured.
struct figures {
  double limit, ansi, pager, vterm, utf8;
  double of_limit, of_ansi, of_vterm, of_utf8;  // ratios
};

figures figures_of(const round_reporter& r, const input& in) {
  auto rounds = [&](const char* kind) {
    const auto it = r.mb_per_s.find(kind + ("/" + in.name));
    return it == r.mb_per_s.end() ? std::vector<double>{} : it->second;
  };
  // The rounds' ratios of a to b, median.
  auto ratio = [](const std::vector<double>& a, const std::vector<double>& b,
                  bool inverse) {
    std::vector<double> q;
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i)
      q.push_back(inverse ? b[i] / a[i] : a[i] / b[i]);
    return median(q);
  };
  const auto limit = rounds("limit"), ansi = rounds("ansi"),
             pager = rounds("pager"), vterm = rounds("vterm"),
             utf8 = rounds("vterm_utf8");
  return {median(limit),
          median(ansi),
          median(pager),
          median(vterm),
          median(utf8),
          ratio(ansi, limit, false),
          ratio(pager, ansi, false),
          ratio(vterm, ansi, true),
          ratio(utf8, ansi, true)};
}

void print_cell(double mb, double ratio) {
  if (mb > 0)
    std::printf(" %8.1f %6.2fx", mb, ratio);
  else
    std::printf(" %8s %7s", "-", "");
}

// The worst file's ratio for one goal, and whether every file has one.
struct worst {
  double ratio = 0;
  std::string name;
  bool all_measured = true;

  void take(const std::string& file, double r) {
    if (r <= 0) {
      all_measured = false;
    } else if (name.empty() || r < ratio) {
      ratio = r;
      name = file;
    }
  }
  bool met(double goal) const {
    return all_measured && !name.empty() && ratio >= goal;
  }
};

bool check(const char* what, const char* goal_text, double goal, const worst& w,
           std::size_t files) {
  char measured[160];
  if (w.name.empty())
    std::snprintf(measured, sizeof measured, "not measured");
  else
    std::snprintf(measured, sizeof measured, "%.2fx on the worst file (%s)%s",
                  w.ratio, w.name.c_str(),
                  w.all_measured ? "" : ", some files not measured");
  const bool met = w.met(goal);
  std::printf("%s: %s, %zu files: %s, goal %s\n", what, goal_text, files,
              measured, met ? "met" : "NOT met");
  record_figure(what, std::string(goal_text) + ", every file", measured, met);
  return met;
}

bool report(const round_reporter& r, int rounds) {
  std::printf("\nmedian of %d rounds: MB/s, and ratios each against ansi\n",
              rounds);
  std::printf("%-16s %9s %8s %8s %7s %8s %7s %8s %7s %8s %7s\n", "input",
              "bytes", "limit", "ansi", "/limit", "pager", "/ansi", "vterm",
              "ansi/", "utf8", "ansi/");
  worst interpreter, pager, vterm;
  double total = 0, ansi_time = 0, vterm_time = 0;
  std::size_t files = 0;
  for (const input& in : inputs) {
    const figures f = figures_of(r, in);
    if (f.ansi == 0 && f.limit == 0) continue;
    std::printf("%-16s %9zu %8.1f", in.name.substr(0, 16).c_str(),
                in.bytes.size(), f.limit);
    print_cell(f.ansi, f.of_limit);
    print_cell(f.pager, f.of_ansi);
    print_cell(f.vterm, f.of_vterm);
    print_cell(f.utf8, f.of_utf8);
    std::printf("\n");
    if (!in.is_file) continue;
    ++files;
    interpreter.take(in.name, f.of_limit);
    pager.take(in.name, f.of_ansi);
    vterm.take(in.name, f.of_vterm);
    const double mb = static_cast<double>(in.bytes.size()) / 1e6;
    if (f.ansi > 0 && f.vterm > 0) {
      total += mb;
      ansi_time += mb / f.ansi;
      vterm_time += mb / f.vterm;
    }
  }
  if (total > 0)
    std::printf("all files: ansi %.1f MB/s, vterm %.1f MB/s, %.2fx\n",
                total / ansi_time, total / vterm_time, vterm_time / ansi_time);
  std::printf("\n");
  bool met = check("interpreter against the limit", "at least 0.5x",
                   interpreter_goal, interpreter, files);
  met = check("pager against the interpreter", "at least 0.8x", pager_goal,
              pager, files) &&
        met;
  met = check("interpreter against libvterm", "at least 2x", vterm_goal, vterm,
              files) &&
        met;
  return met;
}

// Where the repeated files go; removed at the end.
std::filesystem::path work_dir;

void add_input(std::string name, std::string bytes, bool is_file) {
  input in;
  in.name = std::move(name);
  const auto end = bytes.find('\x1a');
  if (end != std::string::npos) bytes.resize(end);
  in.bytes = std::move(bytes);
  in.utf8 = to_utf8(in.bytes);
  in.is_file = is_file && !in.bytes.empty();
  if (in.is_file) {
    in.repeated = work_dir / std::to_string(inputs.size());
    std::ofstream out(in.repeated, std::ios::binary);
    for (; in.repeated_size < (1 << 20); in.repeated_size += in.bytes.size())
      out << in.bytes;
  }
  inputs.push_back(std::move(in));
}

void add_files(const std::string& dir) {
  std::vector<std::filesystem::path> files;
  for (const auto& e : std::filesystem::directory_iterator(dir))
    if (e.is_regular_file() && e.path().extension() != ".md")
      files.push_back(e.path());
  std::sort(files.begin(), files.end());
  for (const auto& f : files) {
    std::ifstream in(f, std::ios::binary);
    add_input(f.filename().string(),
              std::string(std::istreambuf_iterator<char>(in), {}), true);
  }
}

}  // namespace

int main(int argc, char** argv) {
  // Our own flags first: --dir DIR and --rounds N (or --dir=DIR, ...).
  std::vector<std::string> dirs;
  int rounds = 11;
  std::vector<char*> rest = {argv[0]};
  static char min_time[] = "--benchmark_min_time=0.05";
  rest.push_back(min_time);  // a later flag overrides it
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if ((a == "--dir" || a == "--rounds") && i + 1 < argc) {
      const std::string v = argv[++i];
      if (a == "--dir")
        dirs.push_back(v);
      else
        rounds = std::max(1, std::atoi(v.c_str()));
    } else if (a.rfind("--dir=", 0) == 0) {
      dirs.push_back(a.substr(6));
    } else if (a.rfind("--rounds=", 0) == 0) {
      rounds = std::max(1, std::atoi(a.c_str() + 9));
    } else {
      rest.push_back(argv[i]);
    }
  }
  int rest_count = static_cast<int>(rest.size());

  benchmark::Initialize(&rest_count, rest.data());
  if (benchmark::ReportUnrecognizedArguments(rest_count, rest.data())) return 2;

  work_dir = std::filesystem::temp_directory_path() /
             ("qor-ansi-bench-" + std::to_string(getpid()));
  std::filesystem::create_directory(work_dir);
  inputs.reserve(256);
  add_input("generated_art", generated_art(1 << 20), false);
  add_input("generated_text", generated_text(1 << 20), false);
  for (const std::string& dir : dirs) add_files(dir);
  for (const input& in : inputs) {
    benchmark::RegisterBenchmark(("limit/" + in.name).c_str(), feed_limit, &in);
    benchmark::RegisterBenchmark(("ansi/" + in.name).c_str(), feed_ansi, &in);
    if (in.is_file)
      benchmark::RegisterBenchmark(("pager/" + in.name).c_str(), show_file,
                                   &in);
    benchmark::RegisterBenchmark(("vterm/" + in.name).c_str(), feed_vterm, &in,
                                 false);
    benchmark::RegisterBenchmark(("vterm_utf8/" + in.name).c_str(), feed_vterm,
                                 &in, true);
  }

  round_reporter reporter;
  for (int round = 1; round <= rounds; ++round) {
    std::fprintf(stderr, "\rround %d of %d", round, rounds);
    std::fflush(stderr);
    benchmark::RunSpecifiedBenchmarks(&reporter);
  }
  std::fprintf(stderr, "\n");
  const bool met = report(reporter, rounds);
  benchmark::Shutdown();
  std::filesystem::remove_all(work_dir);
  return met ? 0 : 1;
}
