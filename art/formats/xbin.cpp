#include "art/formats/xbin.h"

#include <cstdint>

#include "art/formats/text_mode.h"

namespace {

using text_mode::byte_at;

constexpr std::size_t header_size = 11;

namespace flag {
constexpr int palette = 1, font = 2, compressed = 4, non_blink = 8,
              glyphs_512 = 16;
}

// The runs of compressed cells, row after row: a byte of type (bits 6-7)
// and count less one (bits 0-5), then the cells, with a character or
// attribute they repeat given once. Cells past the row limit are read but
// not kept.
std::string draw_runs(std::string_view data, canvas& c, unsigned height,
                      bool ice) {
  const uint64_t width = static_cast<uint64_t>(c.width());
  const uint64_t cells = width * height;
  uint64_t done = 0;
  const auto put = [&](uint8_t character, uint8_t attribute) {
    picture_cell* out =
        c.at(static_cast<int>(done % width), static_cast<int>(done / width));
    if (out) *out = text_mode::cell(character, attribute, ice);
    ++done;
  };
  std::size_t at = 0;
  while (done < cells) {
    if (at == data.size()) return "header and size disagree";
    const int type = byte_at(data, at) >> 6;
    const int count = (byte_at(data, at) & 63) + 1;
    ++at;
    if (done + count > cells) return "a run past the picture's end";
    const std::size_t need = type == 0   ? 2u * count
                             : type == 3 ? 2u
                                         : 1u + count;
    if (data.size() - at < need) return "a run past the end";
    const std::string_view run = data.substr(at, need);
    at += need;
    for (int i = 0; i < count; ++i) {
      switch (type) {
        case 0:  // a character and an attribute each time
          put(byte_at(run, 2 * i), byte_at(run, 2 * i + 1));
          break;
        case 1:  // one character, an attribute each time
          put(byte_at(run, 0), byte_at(run, 1 + i));
          break;
        case 2:  // one attribute, first, then a character each time
          put(byte_at(run, 1 + i), byte_at(run, 0));
          break;
        default:  // one character and one attribute
          put(byte_at(run, 0), byte_at(run, 1));
      }
    }
  }
  return "";
}

// With 512 glyphs the foreground's bit 3 picks the font's second half.
void pick_halves(picture& p) {
  for (picture_cell& cell : p.cells) {
    if (cell.fg & 8) cell.code |= 0x100;
    cell.fg &= 7;
  }
}

}  // namespace

std::string read_xbin(std::string_view bytes, const format_hints& hints,
                      picture& p) {
  if (bytes.size() < header_size) return "too short for an XBin header";
  if (bytes.substr(0, 5) != "XBIN\x1A") return "not an XBin file";
  const int width = static_cast<int>(text_mode::word_at(bytes, 5));
  const unsigned height = text_mode::word_at(bytes, 7);
  const int font_height = byte_at(bytes, 9);
  const int flags = byte_at(bytes, 10);
  if (width == 0 || height == 0) return "no picture, only a font or palette";
  if (width > text_mode::max_width) return text_mode::bad_width;
  if ((flags & flag::glyphs_512) && !(flags & flag::font))
    return "512 glyphs without a font";
  if ((flags & flag::font) && (font_height < 1 || font_height > 32))
    return "a font height outside 1 to 32";

  std::size_t at = header_size;
  canvas c(p, width, hints.max_rows);
  if (flags & flag::palette) {
    if (bytes.size() - at < 48) return "too short for its palette";
    text_mode::read_text_colours(bytes.substr(at, 48), p);
    at += 48;
  }
  if (flags & flag::font) {
    const int glyphs = flags & flag::glyphs_512 ? 512 : 256;
    const std::size_t size = static_cast<std::size_t>(glyphs) * font_height;
    if (bytes.size() - at < size) return "too short for its font";
    text_mode::use_own_font(bytes.substr(at, size), glyphs, font_height, p);
    at += size;
  }

  const bool ice = (flags & flag::non_blink) != 0;
  const std::string_view data = bytes.substr(at);
  if (flags & flag::compressed) {
    std::string reason = draw_runs(data, c, height, ice);
    if (!reason.empty()) return reason;
  } else {
    const std::size_t size = 2 * static_cast<std::size_t>(width) * height;
    if (data.size() < size) return "header and size disagree";
    text_mode::draw_pairs(c, data.substr(0, size), ice);
  }
  if (flags & flag::glyphs_512) pick_halves(p);
  return "";
}

bool xbin_non_blink(std::string_view bytes) {
  return bytes.size() >= header_size &&
         (byte_at(bytes, 10) & flag::non_blink) != 0;
}
