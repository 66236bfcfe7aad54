// A figure and its goal for bench/run-all's table: one line appended to
// the file QOR_BENCH_FIGURES names (nothing when it is unset), as
// bench/figures.py writes them.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

inline void record_figure(const std::string& what, const std::string& goal,
                          const std::string& measured, bool met) {
  const char* path = std::getenv("QOR_BENCH_FIGURES");
  if (!path || !*path) return;
  if (std::FILE* f = std::fopen(path, "a")) {
    std::fprintf(f, "%s\t%s\t%s\t%s\n", what.c_str(), goal.c_str(),
                 measured.c_str(), met ? "met" : "MISSED");
    std::fclose(f);
  }
}
