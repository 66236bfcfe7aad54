// A fresh temporary directory that a test works in, removed afterwards.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

class temp_dir {
 public:
  temp_dir() {
    std::string tmpl =
        (std::filesystem::temp_directory_path() / "qor-test-XXXXXX").string();
    path_ = mkdtemp(tmpl.data());
    old_ = std::filesystem::current_path();
    std::filesystem::current_path(path_);
  }
  ~temp_dir() {
    std::filesystem::current_path(old_);
    std::error_code ec;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ec);
    std::filesystem::remove_all(path_, ec);
  }
  temp_dir(const temp_dir&) = delete;
  temp_dir& operator=(const temp_dir&) = delete;

  const std::filesystem::path& path() const { return path_; }

  static void write(const std::string& name, const std::string& bytes) {
    std::ofstream(name, std::ios::binary) << bytes;
  }
  static std::string read(const std::string& name) {
    std::ifstream f(name, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), {}};
  }
  // The names in the current directory: what a run left there.
  static std::set<std::string> names() {
    std::set<std::string> found;
    for (const auto& e : std::filesystem::directory_iterator("."))
      found.insert(e.path().filename().string());
    return found;
  }
  // The permission bits of the entry at name itself (0 when there is none).
  static mode_t mode(const std::string& name) {
    struct stat st {};
    lstat(name.c_str(), &st);
    return st.st_mode & 07777;
  }

 private:
  std::filesystem::path path_, old_;
};
