#include "pack_rules/art_files.h"

#include "console/screen_helpers.h"

namespace {

bool same_upper(std::string_view a, std::string_view b) {
  return upper_text(a) == upper_text(b);
}

}  // namespace

bool has_art_extension(std::string_view name) {
  return name.size() >= art_extension.size() &&
         same_upper(name.substr(name.size() - art_extension.size()),
                    art_extension);
}

bool is_art_file(std::string_view name, std::string_view code) {
  return has_art_extension(name) && same_upper(name.substr(0, 2), code);
}
