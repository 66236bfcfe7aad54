// Any bytes as an XBin file, with any hints: a picture that keeps the
// readers' rules, or a reason.
#include "art/formats/xbin.h"
#include "formats_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  return formats_fuzz::run(data, size, read_xbin);
}
