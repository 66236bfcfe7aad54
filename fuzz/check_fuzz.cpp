// The pack checker on one art file and one document of any bytes: it ends
// with status 0 or 1, every line is a finding, and no byte of the file
// reaches its output raw.
#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "art/check/check.h"
#include "fuzz_support.h"

namespace {

using fuzz_support::check;

const char* const files[] = {"AF-FUZZ.QOR", "QOR-1193.NFO"};

// Nothing below 32 but the line ends.
void check_printable(const std::string& s) {
  for (char c : s) check(static_cast<unsigned char>(c) >= 32 || c == '\n');
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz_support::enter_work_dir("qor_check_fuzz");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  for (const char* name : files) {
    const int fd = open(name, O_WRONLY | O_CREAT | O_TRUNC, 0600);
    check(fd >= 0);
    if (size > 0) check(write(fd, data, size) == static_cast<ssize_t>(size));
    close(fd);
  }
  std::ostringstream text, json, err;
  const int status = check_pack(".", check_format::text, text, err);
  check(status == 0 || status == 1);
  check(check_pack(".", check_format::json, json, err) == status);
  check(err.str().empty());
  check_printable(text.str());
  check_printable(json.str());
  std::istringstream lines(text.str());
  std::size_t findings = 0;
  for (std::string line; std::getline(lines, line); ++findings)
    check(line.find(": note: ") != std::string::npos ||
          line.find(": error: ") != std::string::npos);
  std::size_t objects = 0;
  for (std::size_t at = json.str().find("{\"file\": "); at != std::string::npos;
       at = json.str().find("{\"file\": ", at + 1))
    ++objects;
  check(objects == findings);
  return 0;
}
