// What the fuzz targets share: a failed check stops the run where the
// fuzzer sees it, and targets that read files work in a private directory
// of their own, removed when the run ends.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace fuzz_support {

inline void check(bool ok) {
  if (!ok) __builtin_trap();
}

inline std::string& work_dir() {
  static std::string dir;
  return dir;
}

// Makes a fresh directory named after name and changes into it.
inline void enter_work_dir(const char* name) {
  std::string dir =
      (std::filesystem::temp_directory_path() / name).string() + ".XXXXXX";
  if (!mkdtemp(dir.data()) || chdir(dir.c_str()) != 0) std::abort();
  work_dir() = dir;
  std::atexit([] {
    std::error_code ec;
    std::filesystem::remove_all(work_dir(), ec);
  });
}

}  // namespace fuzz_support
