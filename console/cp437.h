// Code page 437: the glyph of every byte as a Unicode code point, and the
// way back for typed text and file names.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Unicode code point of the glyph that byte c shows on a PC screen
// (0x01 the smiley, 0x7F the house, 0xDB the full block; 0x00 a blank).
char32_t cp437_to_unicode(uint8_t c);
// The byte whose glyph is cp, or -1 when code page 437 has none. ASCII
// control characters map to themselves.
int unicode_to_cp437(char32_t cp);
// The byte a typed or pasted character gives a program, or nothing. Only
// real keys (Enter, Esc, Ctrl and a letter...) make bytes below 32, so the
// glyphs of the control range (the face, the hearts, the arrows, the notes)
// and control characters give nothing; the house is 0x7F.
std::optional<uint8_t> typed_cp437(char32_t cp);
// UTF-8 bytes of cp437_to_unicode(c) into out (3 at most, but give it 4:
// the compiler cannot tell); returns the count.
std::size_t cp437_utf8(uint8_t c, char* out);
// Code page 437 text as the UTF-8 of its glyphs.
std::string cp437_to_utf8(std::string_view bytes);
