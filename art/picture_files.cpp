#include "art/picture_files.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "art/output_file.h"
#include "art/readings/art_file.h"
#include "art/readings/art_reading.h"
#include "console/cp437.h"
#include "console/printable.h"

namespace {

art_input art;

bool is_directory(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string base_name(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

int make_picture_files(const art_options& o, const art_command& command,
                       const char* extension, picture_writer write) {
  const bool several = o.files.size() > 1;
  const bool into_directory =
      !o.output.empty() && o.output != "-" && is_directory(o.output);
  if (several && o.output == "-")
    return command_mistake(command, "-o - takes one FILE");
  // Standard input has no name to make its picture's name from.
  const bool from_input = std::find(o.files.begin(), o.files.end(),
                                    standard_input) != o.files.end();
  if (from_input && (several || o.output.empty() || into_directory))
    return command_mistake(
        command,
        "- (standard input) needs -o naming its picture, and no "
        "other FILE");
  if (several && !o.output.empty() && !into_directory) {
    report(o.output, "not a directory (-o with several files names one)");
    return 2;
  }
  // Only a name the user gave is followed, or written into as a device.
  const output_kind kind = o.output.empty() || into_directory
                               ? output_kind::made
                               : output_kind::given;
  int status = 0;
  std::vector<std::string> written;
  for (const std::string& file : o.files) {
    const std::string name = base_name(file) + extension;
    const std::string target = o.output.empty() ? name
                               : into_directory ? o.output + "/" + name
                                                : o.output;
    // Two inputs of the same name (a/X.ANS, b/X.ANS) would make the same
    // picture: the second never replaces the first.
    const std::string name_in = input_name(file);
    if (std::find(written.begin(), written.end(), target) != written.end()) {
      report(name_in, printable_name(target) +
                          " is the picture of an earlier FILE, not replaced");
      status = 1;
      continue;
    }
    bool is_input = false;
    for (const std::string& input : o.files)
      is_input = is_input || (target != "-" && input != standard_input &&
                              writes_over(target, kind, input));
    if (is_input) {
      report(target, "is an input file, not overwritten");
      status = 1;
      continue;
    }
    std::string reason;
    if (!open_art_input(file, art, reason)) {
      report(name_in, reason);
      status = 1;
      continue;
    }
    const reading_plan plan = plan_for(file, art, o.reading);
    if (!plan.font_missing.empty())
      report(name_in, "SAUCE asks for the font \"" +
                          cp437_to_utf8(plan.font_missing) +
                          "\", not one qorart has: drawn in IBM VGA");
    art_picture art_read;
    reason = read_picture(art, plan, art_read);
    close_art_input(art);
    if (!reason.empty()) {
      report(name_in, reason);
      status = 1;
      continue;
    }
    if (art_read.source().looks().cut)
      report(name_in, "picture cut at " +
                          std::to_string(art_read.source().rows()) + " rows");
    output_file out;
    errno = 0;
    if (!out.open(target, kind, reason)) {
    } else if (!write(out.stream(), art_read.source(), o, name_in)) {
      reason = errno ? std::strerror(errno) : "write error";
    } else if (out.commit(reason)) {
      written.push_back(target);
      continue;
    }
    report(output_name(target), reason);
    status = 1;
  }
  return status;
}
