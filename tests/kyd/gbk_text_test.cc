/*
 * Checks the GBK text helpers against fixed examples: UTF-8 validity through a parameterised
 * table, conversion of file names from UTF-8 to GBK, strict and lossy decoding of GBK to UTF-8,
 * and trimming of blanks. The cases pin down byte-level edges where a GBK lead byte pairs with
 * whatever follows it, so results are compared as hex to show each byte on failure.
 */
#include "kyd/gbk_text.h"

#include <string>

#include <gtest/gtest.h>

#include "tests/kyd/kyd_test_util.h"

namespace vellumtide {
namespace {

using testing::Hex;

struct Utf8Case {
  const char* name;
  std::string bytes;
  bool valid;
};

// Each name becomes part of the test's name through the lambda below, so names must stay unique
// and hold only letters, digits or underscores.
const Utf8Case kUtf8Cases[] = {
    {"Empty", "", true},
    {"Ascii", "novel 1.txt", true},
    {"Chinese", "\xE5\xB0\x8F\xE8\xAF\xB4", true},
    {"FourByte", "\xF0\x9F\x98\x80", true},
    {"GbkBytes", "\xCA\xE9\xC3\xFB", false},
    {"GbkBytesThatLookLikeUtf8", "\xD0\xA1\xCB\xB5", true},
    {"Overlong", "\xC0\xAF", false},
    {"OverlongThreeByte", "\xE0\x80\xAF", false},
    {"Surrogate", "\xED\xA0\x80", false},
    {"AboveUnicode", "\xF4\x90\x80\x80", false},
    {"CutShort", "\xE5\xB0", false},
    {"LoneContinuation", "\x80", false},
};

class Utf8Test : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8Test, Validity) { EXPECT_EQ(IsValidUtf8(GetParam().bytes), GetParam().valid); }

INSTANTIATE_TEST_SUITE_P(Cases, Utf8Test, ::testing::ValuesIn(kUtf8Cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(NameToGbk, ConvertsValidUtf8AndKeepsOtherBytes) {
  EXPECT_EQ(Hex(NameToGbk("\xE5\xB0\x8F\xE8\xAF\xB4")), "D0 A1 CB B5");
  // Each four-byte character with no GBK form becomes one '?', so two of them give two, and the
  // ASCII after them is kept.
  EXPECT_EQ(NameToGbk("\xF0\x9F\x98\x80\xF0\x9F\x98\x80x"), "??x");
  EXPECT_EQ(Hex(NameToGbk("\xCA\xE9\xC3\xFB")), "CA E9 C3 FB");  // "书名" in GBK
  EXPECT_EQ(NameToGbk("plain"), "plain");
}

TEST(GbkToUtf8, StrictAndLossy) {
  EXPECT_EQ(GbkToUtf8("\xD0\xA1\xCB\xB5"), "\xE5\xB0\x8F\xE8\xAF\xB4");
  EXPECT_EQ(GbkToUtf8("\xF8\xA3"), std::nullopt);  // user-defined area
  EXPECT_EQ(GbkToUtf8("\xD0"), std::nullopt);      // cut short
  // One U+FFFD per undecodable character, and the text after it intact.
  EXPECT_EQ(GbkToUtf8Lossy("a\xF8\xA3" "b\xD0\xA1\xFF" "c\xD0"), "a\xEF\xBF\xBD" "b\xE5\xB0\x8F\xEF\xBF\xBD" "c\xEF\xBF\xBD");
}

struct TrimCase {
  std::string line;
  std::string trimmed;
};

// A pair A1 A1 counts as a blank only where it starts on a character boundary, found by pairing
// lead and trail bytes from the left; the input is printed as hex on failure to name the case.
TEST(TrimGbkBlanks, SpacesTabsCrsAndIdeographicSpaces) {
  const TrimCase cases[] = {
      {"", ""},
      {"  \t\r", ""},
      {"\xA1\xA1\xA1\xA1", ""},
      {"\xA1\xA1 abc\t\xA1\xA1", "abc"},
      {"a b", "a b"},
      {"\xA1\xA1\xB5\xDA\xA1\xA1\xD5\xC2\xA1\xA1", "\xB5\xDA\xA1\xA1\xD5\xC2"},
      // A1 A1 made of a trail byte and the next lead byte is no blank.
      {"\xB0\xA1\xA1\xA2", "\xB0\xA1\xA1\xA2"},
      {"\xB0\xA1\xA1\xA1", "\xB0\xA1"},
      {"\xB0 ", "\xB0 "},  // a lead byte takes the space as its trail byte
  };
  for (const TrimCase& c : cases) {
    EXPECT_EQ(Hex(TrimGbkBlanks(c.line)), Hex(c.trimmed)) << Hex(c.line);
  }
}

}  // namespace
}  // namespace vellumtide
