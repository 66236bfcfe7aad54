// Names the directory listing hands out: only names a PC could hold, so
// that drawing one never rings, moves or scrolls anything. A byte below 32
// (on disk, or spelt by its glyph) or a disk spelling that is not valid
// UTF-8 keeps a name out of the listing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/files.h"
#include "console/screen.h"
#include "support/temp_dir.h"

namespace {

std::vector<std::string> listed(const char* pattern) {
  std::vector<std::string> names;
  short_string name;
  for (int st = find_first(pattern, 63, name); st == 0; st = find_next(name))
    names.emplace_back(name.view());
  return names;
}

TEST(ListingNames, LeaveOutNamesNoPcCouldHold) {
  temp_dir dir;
  for (const char* n : {
           "AF\aBELL.QOR",        // bell
           "AF\bBACK.QOR",        // backspace
           "AF\nLF.QOR",          // line feed
           "AF\rCR.QOR",          // carriage return
           "AF\x1b[2J.QOR",       // an escape sequence
           "AF\xE2\x98\xBA.QOR",  // U+263A, the glyph of byte 1
           "AF\xC1\x81.QOR",      // 'A' in an overlong two-byte form
           "AF\xE0\x81\x81.QOR",  // 'A' in an overlong three-byte form
           "AF\xE0\x83\xBA.QOR",  // U+00FA in an overlong three-byte form
           "AF\xED\xA0\x80.QOR",  // a UTF-16 surrogate
           "AF\xC3.QOR",          // a sequence cut short
       })
    temp_dir::write(n, "");
  temp_dir::write("AF-OK.QOR", "");
  temp_dir::write("AF\xC2\xB7.QOR", "");      // U+00B7, byte 0xFA
  temp_dir::write("AF\xE2\x8C\x82.QOR", "");  // U+2302, byte 0x7F
  EXPECT_EQ(listed("AF*.QOR"), (std::vector<std::string>{
                                   "AF-OK.QOR", "AF\x7F.QOR", "AF\xFA.QOR"}));
}

TEST(ListingNames, AnOverlongFormIsNoSpellingOfAName) {
  short_string name;
  EXPECT_FALSE(from_disk_name("\xC1\x81", name));
  EXPECT_FALSE(from_disk_name("\xC0\x80", name));
  EXPECT_FALSE(from_disk_name("\xE0\x81\x81", name));
  EXPECT_FALSE(from_disk_name("\xE0\x9F\xBF", name));
  EXPECT_FALSE(from_disk_name("\xED\xA0\x80", name));
  // The shortest forms are.
  ASSERT_TRUE(from_disk_name("\xC2\xB7", name));
  EXPECT_EQ(name.view(), "\xFA");
  ASSERT_TRUE(from_disk_name("\xE2\x8C\x82", name));
  EXPECT_EQ(name.view(), "\x7F");
}

}  // namespace
