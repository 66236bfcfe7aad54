// Picture files: written to a temporary name in the directory they go to
// and renamed into place once whole, so that an interrupted run (a signal
// included) leaves no half-written picture and a file already there is
// replaced whole or not at all.
#pragma once

#include <cstdio>
#include <string>

// How far the name of a picture is taken at its word.
enum class output_kind {
  // A name qorart made (FILE.png, or one inside an -o folder): never
  // followed. A link there is replaced by the picture, never the file it
  // points to; a folder, device or pipe there is not written.
  made,
  // The name -o gives: "-" is standard output, a device or pipe is written
  // into as it is, a link to a file replaces the file it points to.
  given,
};

class output_file {
 public:
  output_file() = default;
  output_file(const output_file&) = delete;
  output_file& operator=(const output_file&) = delete;
  // A file never committed is removed.
  ~output_file();

  // Starts writing the file for path; false with reason when it cannot.
  bool open(const std::string& path, output_kind kind, std::string& reason);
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

// Whether a picture written at path, a name of that kind, would take the
// place of the file input names.
bool writes_over(const std::string& path, output_kind kind,
                 const std::string& input);
