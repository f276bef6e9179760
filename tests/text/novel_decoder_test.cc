/*
 * Tests DecodeNovel and NovelDecoder, which turn a novel's bytes into GBK text and report the
 * encoding, whether it was detected, the line-end kind, whether it was simplified, and counts of
 * lost characters. Most tests decode the sample novel in some form and compare the result with its
 * GBK encoding, in hex. GBK input, whether given or detected, comes back byte for byte. Other
 * encodings are transcoded, and characters GBK cannot hold become kGbkPlaceholder and are counted.
 * The file tests check that reading a file gives the same text and counts as decoding its bytes
 * held in memory.
 */
#include "text/novel_decoder.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/kyd/kyd_test_util.h"
#include "tests/support/temp_dir.h"
#include "tests/text/text_samples.h"

namespace vellumtide {
namespace {

using testing::Encode;
using testing::Hex;
using testing::kNovel;
using testing::kTraditionalNovel;
using testing::TempDir;

// kNovel encoded as GBK by iconv; every other form of the novel must decode to exactly these
// bytes.
const std::string kGbkNovel = Encode(kNovel, "GBK");

// One input form: its bytes and the encoding the decoder must report for them; name becomes the
// parameterized test's suffix.
struct TwinCase {
  const char* name;
  std::string bytes;
  Encoding encoding;
};

// Seven forms: GBK, UTF-8, UTF-16LE and UTF-16BE, each Unicode one with and without its byte-order
// mark, so detection must work both from a mark and from the content alone.
std::vector<TwinCase> TwinCases() {
  return {
      {"Gbk", kGbkNovel, Encoding::kGbk},
      {"Utf8", std::string(kNovel), Encoding::kUtf8},
      {"Utf8Bom", "\xEF\xBB\xBF" + std::string(kNovel), Encoding::kUtf8},
      {"Utf16Le", Encode(kNovel, "UTF-16LE"), Encoding::kUtf16Le},
      {"Utf16LeBom", "\xFF\xFE" + Encode(kNovel, "UTF-16LE"), Encoding::kUtf16Le},
      {"Utf16Be", Encode(kNovel, "UTF-16BE"), Encoding::kUtf16Be},
      {"Utf16BeBom", "\xFE\xFF" + Encode(kNovel, "UTF-16BE"), Encoding::kUtf16Be},
  };
}

// Every form of the novel decodes to its GBK twin, byte for byte.
class GbkTwinTest : public ::testing::TestWithParam<TwinCase> {};

TEST_P(GbkTwinTest, DecodesToTheGbkBytes) {
  const TwinCase& c = GetParam();
  // Empty options leave both encoding and simplification to detection, which is why detected must
  // be true.
  const DecodedText text = DecodeNovel(c.bytes, {});
  ASSERT_TRUE(text.ok()) << text.status.message();
  EXPECT_EQ(EncodingName(text.encoding), EncodingName(c.encoding));
  EXPECT_TRUE(text.detected);
  EXPECT_FALSE(text.simplified);
  // kNovel ends every line with LF alone, so every form must report kLf.
  EXPECT_EQ(text.line_ends, LineEnds::kLf);
  // Every character of kNovel is in GB2312, so no form may lose any.
  EXPECT_FALSE(text.losses.any());
  EXPECT_EQ(Hex(text.gbk), Hex(kGbkNovel));
}

// The lambda turns each case's name into the test suffix, giving for example
// Forms/GbkTwinTest.Utf16LeBom.
INSTANTIATE_TEST_SUITE_P(Forms, GbkTwinTest, ::testing::ValuesIn(TwinCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// A GBK file goes through untouched whatever its bytes, as it always has.
TEST(NovelDecoder, GbkBytesPassUntouched) {
  // Inputs that any conversion would change: trailing CR LF pairs, lone CRs, a 0x1A, invalid bytes
  // and a truncated sequence.
  const std::string inputs[] = {
      kGbkNovel + "\r\n\r\n",
      "a\rb\rc",                        // lone CRs stay bytes of the line
      "\xD6\xD0\x1A" "after",           // bytes after 0x1A are kept too
      "\x80\xFF\xD6",                   // not valid GBK
      Encode("們說", "GBK") + "\x81\x30",  // outside GB2312; a broken sequence
  };
  for (const std::string& input : inputs) {
    // Each input is tried once with detection and once with GBK given; both ways must keep the
    // bytes and report no transcoding.
    for (const DecodeOptions& options : {DecodeOptions{}, DecodeOptions{Encoding::kGbk, SimplifyMode::kAuto}}) {
      const DecodedText text = DecodeNovel(input, options);
      ASSERT_TRUE(text.ok()) << Hex(input);
      EXPECT_EQ(Hex(text.gbk), Hex(input));
      EXPECT_EQ(text.encoding, Encoding::kGbk) << Hex(input);
      EXPECT_FALSE(text.transcoded());
    }
  }
}

TEST(NovelDecoder, Gb18030FourByteCharactersBecomePlaceholders) {
  // A four-byte sequence after valid GBK makes detection report GB18030 rather than GBK, since GBK
  // characters take one or two bytes.
  const std::string input = kGbkNovel + "\x95\x32\x82\x36\xD6\xD0\n";
  const DecodedText text = DecodeNovel(input, {});
  ASSERT_TRUE(text.ok());
  EXPECT_EQ(text.encoding, Encoding::kGb18030);
  // The four bytes collapse into one kGbkPlaceholder while the two-byte character and the LF after
  // them survive; one not_in_gbk loss is counted, with the character as its example.
  EXPECT_EQ(Hex(text.gbk), Hex(kGbkNovel + std::string(kGbkPlaceholder) + "\xD6\xD0\n"));
  EXPECT_EQ(text.losses.not_in_gbk, 1u);
  EXPECT_EQ(text.losses.examples, std::vector<std::string>{"𠀀"});
  // Given as GBK, the bytes stay.
  EXPECT_EQ(DecodeNovel(input, {Encoding::kGbk, SimplifyMode::kAuto}).gbk, input);
}

TEST(NovelDecoder, GivenEncodingIsNotQuestioned) {
  // UTF-8 bytes given as GBK pass through unchanged, and detected is false because the given
  // encoding was used without a check.
  const DecodedText as_gbk = DecodeNovel(std::string(kNovel), {Encoding::kGbk, SimplifyMode::kAuto});
  EXPECT_EQ(as_gbk.gbk, kNovel);
  EXPECT_FALSE(as_gbk.detected);

  const DecodedText as_utf16 =
      DecodeNovel("\xFF\xFE" + Encode(kNovel, "UTF-16LE"), {Encoding::kUtf16Le, SimplifyMode::kAuto});
  // With UTF-16LE given, the two-byte mark is still recognised and skipped: bom_length is 2 and
  // the rest decodes to the GBK twin.
  EXPECT_EQ(as_utf16.bom_length, 2u);
  EXPECT_EQ(as_utf16.gbk, kGbkNovel);

  // UTF-8 given for GBK bytes: every byte that is no UTF-8 is counted.
  const DecodedText wrong = DecodeNovel(Encode("中文", "GBK"), {Encoding::kUtf8, SimplifyMode::kAuto});
  // The four GBK bytes of two characters each fail as UTF-8, giving four invalid losses and four
  // placeholders, one per byte rather than one per character.
  EXPECT_EQ(wrong.losses.invalid, 4u);
  EXPECT_EQ(wrong.gbk, std::string(kGbkPlaceholder) + std::string(kGbkPlaceholder) +
                           std::string(kGbkPlaceholder) + std::string(kGbkPlaceholder));
}

TEST(NovelDecoder, EmojiAndMissingCharactersAreCounted) {
  // The emoji and the three Hangul syllables have no GBK form: four not_in_gbk losses, each kept
  // as an example in order of appearance.
  const DecodedText text = DecodeNovel("第一章 😀\n한국어\n", {});
  ASSERT_TRUE(text.ok());
  EXPECT_EQ(text.encoding, Encoding::kUtf8);
  EXPECT_EQ(text.losses.not_in_gbk, 4u);
  EXPECT_EQ(text.losses.examples, (std::vector<std::string>{"😀", "한", "국", "어"}));
  // Shown renders each placeholder as □, and the spaces and line breaks around the lost characters
  // are kept.
  EXPECT_EQ(testing::Shown(text.gbk), "第一章 □\n□□□\n");
}

TEST(NovelDecoder, BinaryDataIsRefused) {
  std::string binary;
  // The multiplier is odd, so the low byte cycles through all 256 values, 16 times over the 4096
  // bytes.
  for (int i = 0; i < 4096; ++i) binary.push_back(static_cast<char>((i * 7919) & 0xFF));
  const DecodedText text = DecodeNovel(binary, {});
  EXPECT_FALSE(text.ok());
  EXPECT_EQ(text.status.code(), StatusCode::kCorruption);
  EXPECT_TRUE(text.gbk.empty());
  // Given as GBK, it is taken as it is.
  EXPECT_TRUE(DecodeNovel(binary, {Encoding::kGbk, SimplifyMode::kAuto}).ok());
}

struct LineEndCase {
  const char* name;
  std::string utf8;
  std::string gbk;
  LineEnds line_ends;
};

TEST(NovelDecoder, LineEnds) {
  // Mixed has one CR LF and one LF, so it reports kMixed; in LoneCrWithLf the CR is no line end,
  // so only kLf is reported; OneLine has no break at all, hence kNone.
  const LineEndCase cases[] = {
      {"CrLf", "a\r\nb\r\n", "a\r\nb\r\n", LineEnds::kCrLf},
      {"Lf", "中\nb", Encode("中", "GBK") + "\nb", LineEnds::kLf},
      {"Mixed", "中\r\nb\nc", Encode("中", "GBK") + "\r\nb\nc", LineEnds::kMixed},
      // With no LF at all, CRs end lines, so they become LFs.
      {"CrOnly", "中\rb\r", Encode("中", "GBK") + "\nb\n", LineEnds::kCr},
      // With an LF somewhere, a lone CR is a byte of its line.
      {"LoneCrWithLf", "中\rb\nc", Encode("中", "GBK") + "\rb\nc", LineEnds::kLf},
      {"OneLine", "中", Encode("中", "GBK"), LineEnds::kNone},
  };
  for (const LineEndCase& c : cases) {
    // UTF-8 is given and kNo set, so across the cases only the line-end handling varies.
    const DecodedText text = DecodeNovel(c.utf8, {Encoding::kUtf8, SimplifyMode::kNo});
    EXPECT_EQ(Hex(text.gbk), Hex(c.gbk)) << c.name;
    EXPECT_EQ(LineEndsName(text.line_ends), LineEndsName(c.line_ends)) << c.name;
  }
  // A GBK file keeps its CRs as they are.
  const DecodedText gbk = DecodeNovel("a\rb\r", {});
  EXPECT_EQ(gbk.gbk, "a\rb\r");
  EXPECT_EQ(gbk.line_ends, LineEnds::kNone);
}

TEST(NovelDecoder, TraditionalTextIsSimplifiedWhenDecoded) {
  struct Case {
    const char* name;
    std::string bytes;
    SimplifyMode mode;
    bool simplified;
  };
  const std::string gbk_traditional = Encode(kTraditionalNovel, "GBK");
  // Big5 and traditional UTF-8 are simplified under kAuto; simplified UTF-8 needs no change; GBK
  // is never simplified under kAuto and is simplified only under kYes.
  const Case cases[] = {
      {"Big5Auto", Encode(kTraditionalNovel, "CP950"), SimplifyMode::kAuto, true},
      {"Utf8Auto", std::string(kTraditionalNovel), SimplifyMode::kAuto, true},
      {"Utf8No", std::string(kTraditionalNovel), SimplifyMode::kNo, false},
      {"SimplifiedUtf8Auto", std::string(kNovel), SimplifyMode::kAuto, false},
      {"GbkAutoNever", gbk_traditional, SimplifyMode::kAuto, false},
      {"GbkYes", gbk_traditional, SimplifyMode::kYes, true},
  };
  for (const Case& c : cases) {
    const DecodedText text = DecodeNovel(c.bytes, {std::nullopt, c.mode});
    ASSERT_TRUE(text.ok()) << c.name << ": " << text.status.message();
    ASSERT_FALSE(text.simplifier_missing) << c.name;
    EXPECT_EQ(text.simplified, c.simplified) << c.name;
    // transcoded holds whenever the encoding is not GBK or the text was simplified, so GBK
    // simplified under kYes also counts as transcoded.
    EXPECT_EQ(text.transcoded(), text.encoding != Encoding::kGbk || c.simplified) << c.name;
    if (c.simplified) {
      // Readable: nothing blanked, and the words are the simplified ones.
      EXPECT_EQ(text.losses.blanked, 0u) << c.name;
      EXPECT_NE(testing::Shown(text.gbk).find("第二章 旧日书信\n"), std::string::npos) << c.name;
    } else if (c.bytes != std::string(kNovel)) {
      // Traditional text left unsimplified must lose more than 40 characters to blanking; kNovel
      // itself is skipped because its characters are not traditional.
      EXPECT_GT(text.losses.blanked, 40u) << c.name;
    }
  }
}

TEST(NovelDecoder, SimplificationGoesOnPastNulBytes) {
  // Sixteen bytes: two three-byte characters, a NUL, then three more; the explicit length keeps
  // the NUL and what follows it in the string.
  const std::string utf8("後來\0他們說", 16);
  const DecodedText text = DecodeNovel(utf8, {Encoding::kUtf8, SimplifyMode::kYes});
  ASSERT_TRUE(text.ok());
  EXPECT_EQ(Hex(text.gbk), Hex(Encode(std::string_view("后来\0他们说", 16), "GBK")));
}

// A file is decoded piece by piece; characters cut by the pieces' ends,
// and an ASCII start longer than the detection window, change nothing.
TEST(NovelDecoder, FileStreamsLikeMemory) {
  // After this line, 32-byte UTF-8 lines, each with one emoji, fill the text to 3 MiB: about
  // (3145728 - 102401) / 32 ≈ 95,000 lines, hence more than 90000 not_in_gbk losses.
  std::string utf8(100 * 1024, 'a');  // ASCII beyond the detection window
  utf8 += "\n";
  while (utf8.size() < 3 * (1 << 20)) utf8 += "中文😀测试，一二三。\n";
  TempDir dir;
  struct Form {
    std::string bytes;
    Encoding encoding;
  };
  const Form forms[] = {{utf8, Encoding::kUtf8}, {Encode(utf8, "UTF-16BE"), Encoding::kUtf16Be}};
  for (const Form& form : forms) {
    const std::string path = dir.Write("novel.txt", form.bytes);
    // One decoder with default options serves both the file read and the in-memory decode, so any
    // difference comes from reading in pieces.
    NovelDecoder decoder({});
    const DecodedText from_file = decoder.DecodeFile(path);
    const DecodedText from_memory = decoder.Decode(form.bytes);
    ASSERT_TRUE(from_file.ok()) << from_file.status.message();
    EXPECT_EQ(from_file.encoding, form.encoding);
    EXPECT_EQ(from_memory.encoding, form.encoding);
    // Compared with == inside EXPECT_TRUE, so a failure does not print two 3 MiB strings.
    EXPECT_TRUE(from_file.gbk == from_memory.gbk);
    EXPECT_EQ(from_file.losses.not_in_gbk, from_memory.losses.not_in_gbk);
    EXPECT_GT(from_file.losses.not_in_gbk, 90000u);
    EXPECT_EQ(from_file.losses.invalid, 0u);
    EXPECT_EQ(from_file.gbk.substr(0, 3), "aaa");
  }
}

TEST(NovelDecoder, GbkFileReadWhole) {
  TempDir dir;
  std::string gbk;
  while (gbk.size() < 3 * (1 << 20)) gbk += kGbkNovel;
  // More than 3 MiB of repeated GBK must come back from the file identical.
  const DecodedText text = NovelDecoder({}).DecodeFile(dir.Write("novel.txt", gbk));
  ASSERT_TRUE(text.ok());
  EXPECT_TRUE(text.gbk == gbk);
}

TEST(NovelDecoder, MissingFileNamesIt) {
  TempDir dir;
  // dir.File only names a path in the temporary folder and nothing is written there, so the read
  // fails and its message must name the file.
  const DecodedText text = NovelDecoder({}).DecodeFile(dir.File("missing.txt"));
  EXPECT_FALSE(text.ok());
  EXPECT_NE(text.status.message().find("missing.txt"), std::string::npos);
}

TEST(SimplifyMode, Names) {
  for (SimplifyMode mode : {SimplifyMode::kAuto, SimplifyMode::kYes, SimplifyMode::kNo}) {
    // Each mode's name must parse back to that mode; an unknown word such as true gives nullopt.
    EXPECT_EQ(SimplifyModeFromName(SimplifyModeName(mode)), mode);
  }
  EXPECT_EQ(SimplifyModeFromName("true"), std::nullopt);
}

}  // namespace
}  // namespace vellumtide
