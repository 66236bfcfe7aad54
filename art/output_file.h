// Picture files: written to a temporary name in the directory they go to
// and renamed into place once whole, so that an interrupted run leaves no
// half-written picture and a file already there is replaced whole or not
// at all. "-" is standard output; a device or pipe is written as it is;
// a link to a file replaces the file it points to.
#pragma once

#include <cstdio>
#include <string>

class output_file {
 public:
  output_file() = default;
  output_file(const output_file&) = delete;
  output_file& operator=(const output_file&) = delete;
  // A file never committed is removed.
  ~output_file();

  // Starts writing the file for path; false with reason when it cannot.
  bool open(const std::string& path, std::string& reason);
  std::FILE* stream() const { return stream_; }
  // Puts the whole file in place; false with reason when that failed (the
  // temporary file is gone either way).
  bool commit(std::string& reason);

 private:
  void discard();

  std::string path_, temp_;
  std::FILE* stream_ = nullptr;
  bool direct_ = false;  // written straight into a device or pipe
};

// Whether two paths name the same file (false when either is missing).
bool same_file(const std::string& a, const std::string& b);
