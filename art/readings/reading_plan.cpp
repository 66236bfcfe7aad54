#include "art/readings/reading_plan.h"

#include <algorithm>

#include "pack_rules/art_files.h"
#include "pack_rules/pack_documents.h"

namespace {

struct format_entry {
  art_format format;
  const char* name;
  const char* title;
  const char* extension;  // with the dot, upper case
};

constexpr format_entry formats[] = {
    {art_format::ansi, "ansi", "ANSI", ".ANS"},
    {art_format::binary_text, "bin", "BinaryText", ".BIN"},
    {art_format::xbin, "xbin", "XBin", ".XB"},
    {art_format::artworx, "adf", "ArtWorx", ".ADF"},
    {art_format::icedraw, "idf", "iCEDraw", ".IDF"},
    {art_format::pcboard, "pcb", "PCBoard", ".PCB"},
    {art_format::tundra, "tnd", "TundraDraw", ".TND"},
};

const format_entry& entry(art_format f) {
  return *std::find_if(std::begin(formats), std::end(formats),
                       [&](const format_entry& e) { return e.format == f; });
}

char upper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool same_letters(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(),
                    [](char x, char y) { return upper(x) == upper(y); });
}

bool ends_with_letters(std::string_view s, std::string_view end) {
  return s.size() >= end.size() &&
         same_letters(s.substr(s.size() - end.size()), end);
}

std::string_view base_name(std::string_view path) {
  const auto slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// The format a name's extension gives, if it names one other than text.
std::optional<art_format> format_of_name(std::string_view path) {
  for (const format_entry& e : formats)
    if (e.format != art_format::ansi && ends_with_letters(path, e.extension))
      return e.format;
  return std::nullopt;
}

// The format the record gives, if it names one other than text.
std::optional<art_format> format_of_sauce(const sauce_record& s) {
  if (s.data_type == sauce_binary_text) return art_format::binary_text;
  if (s.data_type == sauce_xbin) return art_format::xbin;
  if (s.data_type == sauce_character && s.file_type == sauce_pcboard)
    return art_format::pcboard;
  if (s.data_type == sauce_character && s.file_type == sauce_tundra)
    return art_format::tundra;
  return std::nullopt;
}

// The fonts SAUCE names that qorart has: the VGA's and the EGA's, in their
// 25-row and their 50- or 43-row forms, with or without the code page.
struct sauce_font {
  const char* name;
  int height;
  bool nine_wide;  // without a letter spacing in the flags
};
constexpr sauce_font sauce_fonts[] = {
    {"IBM VGA", 16, true},   {"IBM VGA 437", 16, true},
    {"IBM VGA50", 8, true},  {"IBM VGA50 437", 8, true},
    {"IBM EGA", 14, false},  {"IBM EGA 437", 14, false},
    {"IBM EGA43", 8, false}, {"IBM EGA43 437", 8, false},
};

glyph_face face_of(int height, bool nine_wide) {
  if (height == 14) return nine_wide ? glyph_face::ega9 : glyph_face::ega8;
  if (height == 8) return nine_wide ? glyph_face::vga9x8 : glyph_face::cga;
  return nine_wide ? glyph_face::vga9 : glyph_face::vga8;
}

}  // namespace

const char* format_name(art_format f) { return entry(f).name; }
const char* format_title(art_format f) { return entry(f).title; }

std::optional<art_format> format_named(std::string_view name) {
  for (const format_entry& e : formats)
    if (same_letters(name, e.name) || same_letters(name, e.extension + 1) ||
        same_letters(name, e.title))
      return e.format;
  return std::nullopt;
}

const char* face_name(glyph_face f) {
  switch (f) {
    case glyph_face::vga9:
      return "vga9";
    case glyph_face::vga8:
      return "vga8";
    case glyph_face::cga:
      return "cga";
    case glyph_face::vga9x8:
      return "vga9x8";
    case glyph_face::ega8:
      return "ega";
    case glyph_face::ega9:
      return "ega9";
  }
  return "vga9";
}

bool gallery_name(std::string_view path) {
  const std::string_view name = base_name(path);
  if (has_art_extension(name)) return true;
  return std::any_of(std::begin(pack_documents), std::end(pack_documents),
                     [&](const document_record& d) {
                       return same_letters(name, d.file_name);
                     });
}

std::optional<art_format> format_of_head(std::string_view head) {
  if (head.starts_with("XBIN\x1a")) return art_format::xbin;
  if (head.starts_with("\x18TUNDRA24")) return art_format::tundra;
  if (head.starts_with("\x04"
                       "1.4"))
    return art_format::icedraw;
  // Version 1, then 64 registers of 6 bits: rare in text, whose sequences
  // begin with "[".
  if (head.size() >= format_head_size && head[0] == 1 &&
      std::all_of(head.begin() + 1, head.begin() + format_head_size,
                  [](char b) { return static_cast<uint8_t>(b) < 64; }))
    return art_format::artworx;
  return std::nullopt;
}

reading_plan plan_reading(std::string_view path, uint64_t file_size,
                          const std::optional<sauce_record>& sauce,
                          int byte_before_sauce, const reading_choices& c,
                          std::string_view head) {
  reading_plan plan;
  plan.sauce = sauce;
  const sauce_record* s = c.no_sauce || !sauce ? nullptr : &*sauce;
  // Without a record the text goes on to the file's end, wherever that
  // is: some files hold more than their size says.
  plan.data_size = file_size;
  plan.text_size = UINT64_MAX;
  if (s) {
    plan.data_size = file_size - s->size;
    if (byte_before_sauce == 26) --plan.data_size;
    plan.text_size = plan.data_size;
  }
  if (s && s->file_size > 0 && s->file_size < plan.text_size)
    plan.text_size = s->file_size;

  plan.reading = c.reading            ? *c.reading
                 : gallery_name(path) ? art_reading::gallery
                                      : art_reading::scene;
  if (plan.reading == art_reading::gallery) {
    // As the gallery shows the file: 80 columns, nothing from SAUCE.
    plan.face = c.face.value_or(glyph_face::vga9);
    plan.ice = c.ice;
    plan.dos_aspect = c.dos_aspect.value_or(false);
    plan.gallery = c.gallery;
    plan.gallery.ice = c.ice;
    return plan;
  }

  if (c.format)
    plan.format = *c.format;
  else if (const auto named = format_of_name(path))
    plan.format = *named;
  else if (const auto typed = s ? format_of_sauce(*s) : std::nullopt)
    plan.format = *typed;
  else if (const auto shown =
               path.empty() ? format_of_head(head) : std::nullopt)
    plan.format = *shown;

  const int sauce_columns = s ? sauce_width(*s) : 0;
  plan.width = c.width > 0                                   ? c.width
               : sauce_columns >= 1 && sauce_columns <= 4096 ? sauce_columns
                                                             : 0;
  if (plan.width == 0 && plan.format == art_format::ansi) {
    plan.width = 80;
    plan.narrow = ends_with_letters(path, ".DIZ");
  }
  plan.ice = c.ice || (s && sauce_ice(*s));
  plan.dos_aspect = c.dos_aspect.value_or(s && sauce_aspect_ratio(*s) ==
                                                   sauce_aspect::stretch);

  if (c.face) {
    plan.face = *c.face;
    plan.nine_wide = size_of(*c.face).width == 9;
    return plan;
  }
  int height = 16;
  bool nine_wide = true;
  // The font name counts for text; XBin and the others carry their own.
  const bool text = s && (s->data_type == sauce_character ||
                          s->data_type == sauce_binary_text);
  if (text && !s->font.empty()) {
    const auto known = std::find_if(
        std::begin(sauce_fonts), std::end(sauce_fonts),
        [&](const sauce_font& f) { return same_letters(s->font, f.name); });
    if (known != std::end(sauce_fonts)) {
      height = known->height;
      nine_wide = known->nine_wide;
    } else {
      plan.font_missing = s->font;
    }
  }
  if (s) {
    const sauce_spacing spacing = sauce_letter_spacing(*s);
    if (spacing != sauce_spacing::legacy) {
      nine_wide = spacing == sauce_spacing::nine;
      plan.nine_wide = nine_wide;
    }
  }
  plan.face = face_of(height, nine_wide);
  return plan;
}
