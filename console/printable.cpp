#include "console/printable.h"

#include <cstdint>

#include "console/utf8.h"

std::string printable_name(std::string_view bytes) {
  static constexpr char hex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(bytes.size());
  for (std::string_view rest = bytes; !rest.empty();) {
    const utf8_char c = utf8_decode(rest);
    const bool control = c.code < 0x20 || (c.code >= 0x7F && c.code < 0xA0);
    if (c.size == 0 || control) {
      const auto b = static_cast<uint8_t>(rest[0]);
      out += "\\x";
      out += hex[b >> 4];
      out += hex[b & 15];
      rest.remove_prefix(1);
      continue;
    }
    if (c.code == '\\')
      out += "\\\\";
    else
      out.append(rest.substr(0, c.size));
    rest.remove_prefix(c.size);
  }
  return out;
}
