#include "art/art_info.h"

#include "art/check/check_report.h"
#include "art/formats/xbin.h"
#include "art/picture/picture_glyphs.h"
#include "console/printable.h"

namespace {

// CCYYMMDD as CCYY-MM-DD; anything else as it was written.
std::string shown_date(const std::string& date) {
  const bool digits = date.size() == 8 &&
                      date.find_first_not_of("0123456789") == std::string::npos;
  return digits ? date.substr(0, 4) + "-" + date.substr(4, 2) + "-" +
                      date.substr(6, 2)
                : shown_text(date);
}

// What the flags say, in words: "iCE colours, 8-pixel cells".
std::string flag_words(const sauce_record& s) {
  std::string words;
  auto add = [&](const char* w) {
    words += words.empty() ? "" : ", ";
    words += w;
  };
  if (sauce_ice(s)) add("iCE colours");
  switch (sauce_letter_spacing(s)) {
    case sauce_spacing::eight:
      add("8-pixel cells");
      break;
    case sauce_spacing::nine:
      add("9-pixel cells");
      break;
    case sauce_spacing::legacy:
      break;
  }
  switch (sauce_aspect_ratio(s)) {
    case sauce_aspect::stretch:
      add("the DOS aspect");
      break;
    case sauce_aspect::square:
      add("square pixels");
      break;
    case sauce_aspect::legacy:
      break;
  }
  return words;
}

const char* reading_name(art_reading r) {
  return r == art_reading::gallery ? "gallery" : "scene";
}

// What qorart does with the file, in words: the reading, the columns, the
// face by name or the file's own font with its cell, iCE colours or blink.
std::string plan_words(const art_info& info) {
  const reading_plan& p = info.plan;
  std::string s = format_title(p.format);
  s += p.reading == art_reading::gallery ? ", the gallery's reading"
                                         : ", the scene's reading";
  const int width = info.drawn ? info.drawn->width : p.width;
  s += width > 0 ? ", " + std::to_string(width) +
                       (width == 1 ? " column" : " columns")
                 : ", the format's own width";
  if (info.drawn && has_own_glyphs(info.drawn->font)) {
    const face_size cell = cell_size(info.drawn->font);
    s += ", its own font in " + std::to_string(cell.width) + "x" +
         std::to_string(cell.height) + " cells";
  } else {
    s += std::string(", the ") +
         face_name(info.drawn ? info.drawn->font.face : p.face) + " face";
  }
  s += (info.drawn ? info.drawn->ice : p.ice) ? ", iCE colours" : ", blink";
  if (p.dos_aspect) s += ", the DOS aspect";
  return s;
}

void line(std::ostream& out, const char* name, const std::string& value) {
  out << "  " << name << std::string(10 - std::string(name).size(), ' ')
      << value << "\n";
}

}  // namespace

void write_info_lines(std::ostream& out, const art_info& info) {
  out << printable_name(info.file) << "\n";
  if (!info.plan.sauce) {
    line(out, "SAUCE", "none");
  } else {
    const sauce_record& s = *info.plan.sauce;
    if (info.sauce_ignored) line(out, "SAUCE", "ignored (--no-sauce)");
    line(out, "title", shown_text(s.title));
    line(out, "author", shown_text(s.author));
    line(out, "group", shown_text(s.group));
    line(out, "date", shown_date(s.date));
    line(out, "type", sauce_type_name(s));
    line(out, "size", std::to_string(s.file_size) + " bytes");
    line(out, "width", std::to_string(s.info[0]));
    line(out, "height", std::to_string(s.info[1]));
    const std::string words = flag_words(s);
    line(out, "flags",
         std::to_string(s.flags) + (words.empty() ? "" : ": " + words));
    line(out, "font", shown_text(s.font));
    line(out, "comments", std::to_string(s.comments.size()));
    for (const std::string& c : s.comments) line(out, "", shown_text(c));
  }
  line(out, "drawn as", plan_words(info));
  if (!info.not_drawn.empty())
    line(out, "", "cannot be drawn: " + info.not_drawn);
  if (!info.plan.font_missing.empty())
    line(out, "",
         "SAUCE's font \"" + shown_text(info.plan.font_missing) +
             "\" is not one qorart has: drawn in IBM VGA");
}

void write_info_json(std::ostream& out, const std::vector<art_info>& infos) {
  out << "{\n  \"files\": [";
  const char* separator = "\n";
  for (const art_info& info : infos) {
    const reading_plan& p = info.plan;
    out << separator
        << "    {\"file\": " << json_string(printable_name(info.file))
        << ", \"sauce\": ";
    if (!p.sauce) {
      out << "null";
    } else {
      const sauce_record& s = *p.sauce;
      out << "{\"title\": " << json_string(shown_text(s.title))
          << ", \"author\": " << json_string(shown_text(s.author))
          << ", \"group\": " << json_string(shown_text(s.group))
          << ", \"date\": " << json_string(shown_text(s.date))
          << ", \"type\": " << json_string(sauce_type_name(s))
          << ", \"data_type\": " << int{s.data_type}
          << ", \"file_type\": " << int{s.file_type}
          << ", \"size\": " << s.file_size << ", \"width\": " << s.info[0]
          << ", \"height\": " << s.info[1] << ", \"flags\": " << int{s.flags}
          << ", \"font\": " << json_string(shown_text(s.font))
          << ", \"comments\": [";
      for (std::size_t i = 0; i < s.comments.size(); ++i)
        out << (i ? ", " : "") << json_string(shown_text(s.comments[i]));
      out << "]}";
    }
    out << ", \"sauce_ignored\": " << (info.sauce_ignored ? "true" : "false")
        << ", \"format\": \"" << format_name(p.format) << "\""
        << ", \"reading\": \"" << reading_name(p.reading) << "\""
        << ", \"width\": ";
    if (p.width > 0)
      out << p.width;
    else
      out << "null";
    out << ", \"face\": \"" << face_name(p.face) << "\""
        << ", \"ice\": " << (p.ice ? "true" : "false")
        << ", \"dos_aspect\": " << (p.dos_aspect ? "true" : "false")
        << ", \"font_missing\": ";
    if (p.font_missing.empty())
      out << "null";
    else
      out << json_string(shown_text(p.font_missing));
    out << "}";
    separator = ",\n";
  }
  out << (infos.empty() ? "]\n}\n" : "\n  ]\n}\n");
}

bool looks_from_file(const reading_plan& plan) {
  if (plan.reading == art_reading::gallery) return false;
  switch (plan.format) {
    case art_format::xbin:
    case art_format::artworx:
    case art_format::icedraw:
    case art_format::tundra:
      return true;
    case art_format::ansi:
      return plan.narrow;
    case art_format::binary_text:
    case art_format::pcboard:
      return false;
  }
  return false;
}

drawn_looks looks_drawn(const picture& looks, const reading_plan& plan,
                        std::string_view head) {
  drawn_looks d{looks.width, looks.font, plan.ice};
  // ArtWorx, iCEDraw and TundraDraw never blink: their backgrounds are
  // all bright.
  if (plan.format == art_format::xbin)
    d.ice = xbin_non_blink(head);
  else if (plan.format == art_format::artworx ||
           plan.format == art_format::icedraw ||
           plan.format == art_format::tundra)
    d.ice = true;
  return d;
}
