// What qorart does with a file: which reading (the gallery's or the
// scene's), which format, and what SAUCE suggests unless the command line
// says otherwise: the width, iCE colours, the face and its cell width, the
// DOS aspect.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "art/readings/gallery_reading.h"
#include "art/readings/sauce.h"
#include "console/pictures/glyph_faces.h"

enum class art_reading { gallery, scene };

enum class art_format {
  ansi,  // ANSI art and plain text
  binary_text,
  xbin,
  artworx,
  icedraw,
  pcboard,
  tundra,
};

// The name -t takes and info prints ("ansi", "bin", "xbin", ...).
const char* format_name(art_format f);
// The format -t names: those names, or the formats' extensions.
std::optional<art_format> format_named(std::string_view name);
// "ANSI", "BinaryText", "XBin", ...
const char* format_title(art_format f);
const char* face_name(glyph_face f);

// What the command line says, for every file alike.
struct reading_choices {
  std::optional<art_reading> reading = {};  // --gallery, --scene
  std::optional<art_format> format = {};    // -t
  int width = 0;                            // -w, 0: not given
  bool no_sauce = false;                    // --no-sauce
  bool ice = false;                         // --ice
  std::optional<glyph_face> face = {};      // -f
  // --dos-aspect, --no-dos-aspect: whatever SAUCE says.
  std::optional<bool> dos_aspect = {};
  drawing_options gallery = {};  // -r, --final (and --ice)
};

struct reading_plan {
  art_reading reading = art_reading::scene;
  art_format format = art_format::ansi;
  // Columns for the scene's reading and the formats that take a width (0:
  // the format's own); the gallery draws 80.
  int width = 80;
  // A file description (.DIZ) of no width given: the picture is as wide as
  // its widest row, as the scene's viewers show them.
  bool narrow = false;
  bool ice = false;
  glyph_face face = glyph_face::vga9;
  // The cell width asked for (by -f or SAUCE's letter spacing), for a
  // file's own font; none: the format's.
  std::optional<bool> nine_wide;
  bool dos_aspect = false;
  // For the gallery's reading: the screen's rows, the final screen only,
  // iCE colours.
  drawing_options gallery;
  // The font SAUCE names when it is one qorart does not have (drawn in the
  // VGA's face); empty otherwise.
  std::string font_missing;
  // The record, whether or not --no-sauce ignores it.
  std::optional<sauce_record> sauce;
  // Bytes of the file before its SAUCE record and comment block, the end
  // of file byte before them left out, when the record counts.
  uint64_t data_size = 0;
  // Where the scene's reading of the text ends at the latest: the data, or
  // less where SAUCE's file size says so; without a record, the file's
  // end (UINT64_MAX). A byte 26 ends it sooner.
  uint64_t text_size = 0;
};

// Whether the gallery reads a file of this name by default: art of the pack
// (.QOR in any case) and the pack's three documents.
bool gallery_name(std::string_view path);

// The bytes at a file's start that tell the formats with a header.
inline constexpr std::size_t format_head_size = 1 + 64 * 3;

// The format a file's first bytes show, if they show one: XBin's and
// TundraDraw's magic, iCEDraw's header, ArtWorx's version and colour
// registers.
std::optional<art_format> format_of_head(std::string_view head);

// The plan for the file at path, file_size bytes long, whose SAUCE record
// (if any) is sauce; byte_before_sauce is the byte before the record and
// its comments (-1 for none). An empty path is a file without a name
// (standard input): its format is what SAUCE's type or else its first
// bytes, head, say, and it is read as the scene's tools do.
reading_plan plan_reading(std::string_view path, uint64_t file_size,
                          const std::optional<sauce_record>& sauce,
                          int byte_before_sauce, const reading_choices& c,
                          std::string_view head = {});
