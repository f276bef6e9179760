#include "text/encoding.h"

#include <string>

#include <gtest/gtest.h>

#include "tests/text/text_samples.h"

namespace vellumtide {
namespace {

using testing::Encode;
using testing::kNovel;
using testing::kTraditionalNovel;

TEST(EncodingNames, RoundTripAndAnyCase) {
  for (Encoding encoding : kAllEncodings) {
    EXPECT_EQ(EncodingFromName(EncodingName(encoding)), encoding);
  }
  EXPECT_EQ(EncodingFromName("UTF-16LE"), Encoding::kUtf16Le);
  EXPECT_EQ(EncodingFromName("Big5"), Encoding::kBig5);
  for (const char* unknown : {"", "utf8", "latin1", "gbk ", "cp936", "utf-16"}) {
    EXPECT_EQ(EncodingFromName(unknown), std::nullopt) << unknown;
  }
}

struct DetectionCase {
  const char* name;
  std::string head;
  bool complete;
  Encoding encoding;
  std::size_t bom_length = 0;
  bool undecided = false;
  bool binary = false;
};

const std::string kUtf8 = std::string(kNovel);
const std::string kGbk = Encode(kNovel, "GBK");

// Returns the bytes of a string literal, embedded NULs included.
template <std::size_t N>
std::string Bytes(const char (&literal)[N]) {
  return std::string(literal, N - 1);
}

std::vector<DetectionCase> DetectionCases() {
  return {
      {"Utf8Bom", "\xEF\xBB\xBF" + kUtf8, true, Encoding::kUtf8, 3},
      {"Utf8BomAlone", "\xEF\xBB\xBF", true, Encoding::kUtf8, 3},
      {"Utf16LeBom", "\xFF\xFE" + Encode(kNovel, "UTF-16LE"), true, Encoding::kUtf16Le, 2},
      {"Utf16BeBom", "\xFE\xFF" + Encode(kNovel, "UTF-16BE"), true, Encoding::kUtf16Be, 2},
      {"Utf16LeByNuls", Encode(kNovel, "UTF-16LE"), true, Encoding::kUtf16Le},
      {"Utf16BeByNuls", Encode(kNovel, "UTF-16BE"), true, Encoding::kUtf16Be},
      // 一 (U+4E00) puts its NUL where ASCII does in the other byte order.
      {"Utf16LeManyYi", Encode("一天，一个人走在一条路上，一边走一边唱。\n", "UTF-16LE"), true,
       Encoding::kUtf16Le},
      {"Utf16BeManyYi", Encode("一天，一个人走在一条路上，一边走一边唱。\n", "UTF-16BE"), true,
       Encoding::kUtf16Be},
      {"Utf16AsciiOnly", Encode("Chapter 1\r\nIt was a dark night.\r\n", "UTF-16LE"), true, Encoding::kUtf16Le},
      {"Utf8", kUtf8, true, Encoding::kUtf8},
      // A sequence cut by the window's end, or by the file's (a truncated
      // file: its last bytes are invalid), says nothing against UTF-8.
      {"Utf8CutByWindow", kUtf8.substr(0, 5), false, Encoding::kUtf8},
      {"Utf8CutAtEndOfFile", kUtf8.substr(0, 5), true, Encoding::kUtf8},
      // A stray bad byte in plenty of UTF-8 leaves it UTF-8; GBK that
      // happens to hold a well-formed sequence stays GBK.
      {"Utf8InvalidByte", kUtf8.substr(0, 6) + "\xFF" + kUtf8.substr(6), true, Encoding::kUtf8},
      {"GbkWithUtf8LookingPair", "\xD0\xA1" + kGbk, true, Encoding::kGbk},
      // GBK that is well-formed UTF-8 throughout: as UTF-8 it would mix
      // Cyrillic with phonetic signs ("С˵ 1"). UTF-8 of two-byte characters
      // in one script stays UTF-8.
      {"GbkThatIsWellFormedUtf8", Encode("小说 1\n小说 2\n小说 3\n", "GBK"), true, Encoding::kGbk},
      {"GbkThatIsWellFormedUtf8CutByWindow", Encode("小说 1\n小说", "GBK").substr(0, 8), false, Encoding::kGbk},
      {"Utf8Cyrillic", "Привет, мир! Как дела?\n", true, Encoding::kUtf8},
      {"Utf8Latin", "Le café est très bon.\n", true, Encoding::kUtf8},
      {"Utf8Greek", "Καλημέρα κόσμε\n", true, Encoding::kUtf8},
      {"Utf16BeAscii", Encode("Chapter 1\r\nIt was a dark night.\r\n", "UTF-16BE"), true, Encoding::kUtf16Be},
      {"Gbk", kGbk, true, Encoding::kGbk},
      {"GbkTraditional", Encode(kTraditionalNovel, "GBK"), true, Encoding::kGbk},
      {"Gb18030FourByte", kGbk + "\x95\x32\x82\x36\n", true, Encoding::kGb18030},
      {"Big5", Encode(kTraditionalNovel, "CP950"), true, Encoding::kBig5},
      {"Empty", "", true, Encoding::kGbk},
      {"AsciiComplete", "Chapter 1\r\n", true, Encoding::kGbk},
      {"AsciiSoFar", "Chapter 1\r\n", false, Encoding::kGbk, 0, true},
      {"AsciiThenUtf8", "Chapter 1\r\n" + kUtf8, true, Encoding::kUtf8},
      {"Binary", Bytes("\x89PNG\r\n\x1A\n\0\0\0\rIHDR\0\0\x01\0\0\0\x01\0\x08\x06\0\0\0"), true,
       Encoding::kGbk, 0, false, true},
      {"ControlBytes", std::string(40, 'a') + std::string("\x01\x02\x03\x04\x05", 5), true, Encoding::kGbk, 0,
       false, true},
      // Old texts end with 0x1A, and ESC sequences occur: text still.
      {"EndOfTextByte", kGbk + "\x1A", true, Encoding::kGbk},
  };
}

class DetectEncodingTest : public ::testing::TestWithParam<DetectionCase> {};

TEST_P(DetectEncodingTest, Guess) {
  const DetectionCase& c = GetParam();
  const EncodingGuess guess = DetectEncoding(c.head, c.complete);
  EXPECT_EQ(guess.binary, c.binary);
  if (c.binary) return;
  EXPECT_EQ(EncodingName(guess.encoding), EncodingName(c.encoding));
  EXPECT_EQ(guess.bom_length, c.bom_length);
  EXPECT_EQ(guess.undecided, c.undecided);
}

INSTANTIATE_TEST_SUITE_P(Heads, DetectEncodingTest, ::testing::ValuesIn(DetectionCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ClassifyNonAscii, LooksOnlyAtTheWindow) {
  // Bytes past the window (here, invalid UTF-8) do not count.
  std::string text(kDetectionWindow, 'a');
  for (std::size_t i = 0; i + 3 <= text.size(); i += 30) text.replace(i, 3, "中");
  EXPECT_EQ(ClassifyNonAscii(text + "\xFF\xFF"), Encoding::kUtf8);
}

TEST(ByteOrderMarkLength, OnlyTheEncodingsOwnMark) {
  EXPECT_EQ(ByteOrderMarkLength(Encoding::kUtf8, "\xEF\xBB\xBFx"), 3u);
  EXPECT_EQ(ByteOrderMarkLength(Encoding::kUtf16Le, "\xFF\xFEx"), 2u);
  EXPECT_EQ(ByteOrderMarkLength(Encoding::kUtf16Be, "\xFE\xFFx"), 2u);
  EXPECT_EQ(ByteOrderMarkLength(Encoding::kUtf16Be, "\xFF\xFEx"), 0u);
  EXPECT_EQ(ByteOrderMarkLength(Encoding::kGbk, "\xEF\xBB\xBFx"), 0u);
}

std::string Repeat(std::string_view piece, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += piece;
  return text;
}

struct FourByteCase {
  const char* name;
  std::string text;
  std::size_t position;
};

TEST(FindFourByteSequence, OnlyAtCharacterBoundaries) {
  const FourByteCase cases[] = {
      {"AtStart", "\x81\x30\x81\x30", 0},
      {"AfterAscii", "ab\x95\x32\x82\x36", 2},
      {"AfterTwoByte", "\xD6\xD0\x95\x32\x82\x36", 2},
      // 0x81 0x30 here is a trail byte followed by a digit, not a lead.
      {"TrailThenDigits", "\xD6\x81\x30\x81\x30", std::string::npos},
      {"Truncated", "\x81\x30\x81", std::string::npos},
      {"TwoByteOnly", "\xB5\xDA\x31\xD5\xC2", std::string::npos},
      {"DigitsAfterTwoByte", "\xB5\xDA" "1" "\xD5\xC2", std::string::npos},
      // Far into a text: a look-alike inside a character, then real ones.
      {"LookAlikeThenReal", Repeat("\xB0\xA1", 20) + "\xD6\x81\x30\x81\x30" + Repeat("\xB0\xA1", 20) +
                                "\x95\x32\x82\x36", 85},
      {"LookAlikeThenRealRightAfter", Repeat("\xB0\xA1", 20) + "\xD6\x81\x30\x81\x30\x81\x30", 43},
      {"LookAlikeOnly", Repeat("a\xB0\xA1", 30) + "\xD6\x81\x30\x81\x30" + Repeat("\xB0\xA1", 30), std::string::npos},
  };
  for (const FourByteCase& c : cases) {
    EXPECT_EQ(FindFourByteSequence(c.text), c.position) << c.name;
  }
}

}  // namespace
}  // namespace vellumtide
