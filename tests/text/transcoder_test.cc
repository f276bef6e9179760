/*
 * Tests TextTranscoder's conversion into GBK, and from UTF-8 into UTF-8, by checking the output
 * bytes and the loss counts in TextLosses. Convert feeds a whole input as the final piece. A table
 * of LossCase rows checks each input's placeholders, counts and examples. Another test cuts every
 * input at each position and requires two feeds to match one. The remaining tests check
 * ReplaceFourByteSequences and UnitLength on GB18030, UTF-8, UTF-16 and Big5 bytes.
 */
#include "text/transcoder.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/kyd/kyd_test_util.h"
#include "tests/text/text_samples.h"

namespace vellumtide {
namespace {

using testing::Encode;
using testing::Hex;

// The losses of one conversion; passing the same pointer to several Feed calls adds them up, as
// the pieces test relies on.
struct Result {
  std::string out;
  TextLosses losses;
};

// Converts `input` in one piece.
Result Convert(Encoding from, Encoding to, std::string_view input) {
  std::unique_ptr<TextTranscoder> transcoder;
  EXPECT_TRUE(TextTranscoder::Open(from, to, &transcoder).ok());
  Result result;
  // With `true` the piece is the last, so Feed must use every byte, and its return value must
  // equal the input size.
  EXPECT_EQ(transcoder->Feed(input, true, &result.out, &result.losses), input.size());
  return result;
}

// A std::string, so the expected outputs can be built with "+" from literals and placeholders.
const std::string kPlaceholder(kGbkPlaceholder);

// One row: input bytes in `from`, the GBK bytes expected, the counts of characters missing from
// GBK and of invalid sequences, and the distinct examples recorded.
struct LossCase {
  const char* name;
  Encoding from;
  std::string input;
  std::string gbk;  // expected output
  std::uint64_t not_in_gbk;
  std::uint64_t invalid;
  std::vector<std::string> examples;
};

std::vector<LossCase> LossCases() {
  // The GBK bytes of 中 come from Encode, so no row spells them out.
  const std::string zhong = Encode("中", "GBK");
  // Rows differ in how much one error takes. The broken UTF-8 prefix E4 B8 before "b" gives one
  // placeholder and one invalid. The surrogate ED A0 80 and the overlong C0 AF give one of each
  // per byte. A Big5 lead byte before a bad trail loses only itself, so A4 30 gives a placeholder
  // and then "0".
  return {
      {"Utf8Plain", Encoding::kUtf8, "a中b", "a" + zhong + "b", 0, 0, {}},
      {"Utf8Emoji", Encoding::kUtf8, "a😀b😀", "a" + kPlaceholder + "b" + kPlaceholder, 2, 0, {"😀"}},
      {"Utf8NotInGbk", Encoding::kUtf8, "한中", kPlaceholder + zhong, 1, 0, {"한"}},
      {"Utf8InvalidByte", Encoding::kUtf8, "a\xFF" "b", "a" + kPlaceholder + "b", 0, 1, {}},
      // One placeholder for the start of a sequence that breaks off.
      {"Utf8BrokenSequence", Encoding::kUtf8, "\xE4\xB8" "b", kPlaceholder + "b", 0, 1, {}},
      {"Utf8TruncatedAtEnd", Encoding::kUtf8, "a\xE4\xB8", "a" + kPlaceholder, 0, 1, {}},
      {"Utf8Surrogate", Encoding::kUtf8, "\xED\xA0\x80", kPlaceholder + kPlaceholder + kPlaceholder, 0, 3, {}},
      {"Utf8Overlong", Encoding::kUtf8, "\xC0\xAF", kPlaceholder + kPlaceholder, 0, 2, {}},
      // 0x1A bytes inside UTF-16 characters (业 is U+4E1A) are no end of text.
      {"Utf16Le1A", Encoding::kUtf16Le, Encode("业\n业", "UTF-16LE"), Encode("业\n业", "GBK"), 0, 0, {}},
      {"Utf16LeEmoji", Encoding::kUtf16Le, Encode("a😀", "UTF-16LE"), "a" + kPlaceholder, 1, 0, {"😀"}},
      {"Utf16LeLoneHighSurrogate", Encoding::kUtf16Le, std::string("\x3D\xD8" "a\0", 4), kPlaceholder + "a", 0,
       1, {}},
      {"Utf16LeLoneLowSurrogate", Encoding::kUtf16Le, std::string("\x00\xDC" "a\0", 4), kPlaceholder + "a", 0, 1,
       {}},
      {"Utf16LeHighSurrogateAtEnd", Encoding::kUtf16Le, std::string("a\0\x3D\xD8", 4), "a" + kPlaceholder, 0, 1,
       {}},
      {"Utf16BeOddByteAtEnd", Encoding::kUtf16Be, std::string("\0a\x4E", 3), "a" + kPlaceholder, 0, 1, {}},
      {"Big5", Encoding::kBig5, Encode("中文", "CP950"), Encode("中文", "GBK"), 0, 0, {}},
      {"Big5InvalidTrail", Encoding::kBig5, "\xA4\x30" "a", kPlaceholder + "0a", 0, 1, {}},
  };
}

class TranscoderLossTest : public ::testing::TestWithParam<LossCase> {};

// Each row converts into GBK.
TEST_P(TranscoderLossTest, PlaceholdersAndCounts) {
  const LossCase& c = GetParam();
  const Result result = Convert(c.from, Encoding::kGbk, c.input);
  EXPECT_EQ(Hex(result.out), Hex(c.gbk));
  EXPECT_EQ(result.losses.not_in_gbk, c.not_in_gbk);
  EXPECT_EQ(result.losses.invalid, c.invalid);
  // Conversion alone leaves `blanked` at 0; that count is added by CountBlankedCharacters.
  EXPECT_EQ(result.losses.blanked, 0u);
  EXPECT_EQ(result.losses.examples, c.examples);
}

// Names each instance after its row, so a failure reads as Inputs/TranscoderLossTest.Utf8Emoji and
// the like.
INSTANTIATE_TEST_SUITE_P(Inputs, TranscoderLossTest, ::testing::ValuesIn(LossCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TextTranscoder, IntoUtf8OnlyInvalidBytesAreLost) {
  // In UTF-8 every character has a form, so the emoji passes through and only 0xFF is lost, as the
  // UTF-8 placeholder rather than the GBK one.
  const Result result = Convert(Encoding::kUtf8, Encoding::kUtf8, "a😀\xFF");
  EXPECT_EQ(result.out, "a😀" + std::string(kUtf8Placeholder));
  EXPECT_EQ(result.losses.not_in_gbk, 0u);
  EXPECT_EQ(result.losses.invalid, 1u);
}

TEST(TextTranscoder, ExamplesAreDistinctAndAtMostTen) {
  std::string input;
  // Thirteen emoji, the first of them twice: twelve distinct.
  for (const char* c : {"😀", "😀", "😁", "😂", "😃", "😄", "😅", "😆", "😇", "😈", "😉", "😊", "😋"}) input += c;
  const Result result = Convert(Encoding::kUtf8, Encoding::kGbk, input);
  // Every occurrence counts, but examples keep the first ten distinct characters in order of
  // appearance, so 😊 and 😋 are left out.
  EXPECT_EQ(result.losses.not_in_gbk, 13u);
  EXPECT_EQ(result.losses.examples,
            (std::vector<std::string>{"😀", "😁", "😂", "😃", "😄", "😅", "😆", "😇", "😈", "😉"}));
}

// Cut into pieces anywhere, a text converts as in one piece: a sequence
// cut by a piece's end waits for the next piece.
TEST(TextTranscoder, PiecesCutAnywhereGiveTheSameText) {
  // A truncated E4 B8 before "x" and a lone 0xFF sit between good characters.
  const std::string utf8 = "中文😀\xE4\xB8" "x\xFF" "文";
  struct Input {
    Encoding encoding;
    std::string bytes;
  };
  // The last three rows hold errors whose length depends on what follows. In UTF-16LE, D83D then
  // D83D DE00 is a lone high surrogate and then a pair.
  const Input inputs[] = {
      {Encoding::kUtf8, utf8},
      {Encoding::kUtf16Le, Encode("中文😀x文", "UTF-16LE")},
      {Encoding::kUtf16Be, Encode("中文😀x文", "UTF-16BE")},
      {Encoding::kBig5, Encode("中文x文", "CP950")},
      // Failed characters, whose length depends on the bytes after them.
      {Encoding::kBig5, Encode("中文", "CP950") + "\xA0\xE0\xB1" + Encode("文", "CP950")},
      {Encoding::kUtf16Le, Encode("中", "UTF-16LE") + "\x3D\xD8\x3D\xD8\x00\xDE" + Encode("文", "UTF-16LE")},
      {Encoding::kUtf8, "\xF0\x9F\x98" "a\xE4\xB8\xAD\xE4"},
  };
  for (const Input& input : inputs) {
    const Result whole = Convert(input.encoding, Encoding::kGbk, input.bytes);
    // Every cut from 0 to the full size, both ends included.
    for (std::size_t cut = 0; cut <= input.bytes.size(); ++cut) {
      std::unique_ptr<TextTranscoder> transcoder;
      ASSERT_TRUE(TextTranscoder::Open(input.encoding, Encoding::kGbk, &transcoder).ok());
      Result pieces;
      // A non-final feed may hold back a sequence the cut leaves unfinished, so `used` can be
      // below `cut`.
      const std::size_t used = transcoder->Feed(std::string_view(input.bytes).substr(0, cut), false, &pieces.out,
                                                &pieces.losses);
      ASSERT_LE(used, cut);
      // The second feed starts at `used`, so held-back bytes are sent again. Being final, it must
      // take all of the rest.
      EXPECT_EQ(transcoder->Feed(std::string_view(input.bytes).substr(used), true, &pieces.out, &pieces.losses),
                input.bytes.size() - used);
      // Hex shows the differing bytes, and the message names the encoding and the cut.
      EXPECT_EQ(Hex(pieces.out), Hex(whole.out)) << EncodingName(input.encoding) << " cut at " << cut;
      EXPECT_EQ(pieces.losses.not_in_gbk, whole.losses.not_in_gbk);
      EXPECT_EQ(pieces.losses.invalid, whole.losses.invalid);
    }
  }
}

TEST(ReplaceFourByteSequences, OnlyFourByteSequencesChange) {
  // 𠀀 (U+20000) is 95 32 82 36 in GB18030. 0x81 0x30 after a lead byte
  // is a trail byte and a digit, and a lead byte takes the next byte
  // whatever it is, so neither starts a four-byte sequence.
  std::string text = "ab\xD6\xD0\x95\x32\x82\x36" "c\xD6\x81\x30\x95\x32\x82\x36\xB0\x95\x32\x82\x36";
  TextLosses losses;
  // The 2 counts replacements. The "c" D6 81 30 run is no sequence: D6 takes 81 as its trail, and
  // 30 is a digit. B0 takes 95, so the sequence that follows is never read as one.
  EXPECT_EQ(ReplaceFourByteSequences(&text, 0, &losses), 2u);
  EXPECT_EQ(Hex(text), Hex("ab\xD6\xD0" + kPlaceholder + "c\xD6\x81\x30" + kPlaceholder +
                           "\xB0\x95\x32\x82\x36"));
  EXPECT_EQ(losses.not_in_gbk, 2u);
  // Two replacements of the same character give one example.
  EXPECT_EQ(losses.examples, std::vector<std::string>{"𠀀"});
}

TEST(ReplaceFourByteSequences, BytesBeforeTheStartStay) {
  std::string text = "\x95\x32\x82\x36" "\x95\x32\x82\x36";
  TextLosses losses;
  // Only bytes from offset 4 on are looked at, so the first sequence stays although it is a whole
  // one.
  EXPECT_EQ(ReplaceFourByteSequences(&text, 4, &losses), 1u);
  EXPECT_EQ(Hex(text), Hex("\x95\x32\x82\x36" + kPlaceholder));
}

// Bytes in `encoding` and the length UnitLength must give for their first unit.
struct UnitCase {
  Encoding encoding;
  std::string bytes;
  std::size_t length;
};

TEST(UnitLength, OneCharacterOrOneError) {
  // A unit is one character, or the bytes one error takes. E4 B8 "a" gives 2, and the cut GB18030
  // sequence 95 32 82 gives 3. D6 0A gives 1, since 0A is no trail byte.
  const UnitCase cases[] = {
      {Encoding::kUtf8, "\xF0\x9F\x98\x80", 4}, {Encoding::kUtf8, "\xE4\xB8" "a", 2},
      {Encoding::kUtf8, "\xFF", 1},
      {Encoding::kUtf16Le, std::string("\x3D\xD8\x00\xDE", 4), 4},
      {Encoding::kUtf16Le, std::string("\x3D\xD8" "a\0", 4), 2},
      {Encoding::kUtf16Le, "a", 1},
      {Encoding::kBig5, "\xA4\xA4", 2}, {Encoding::kBig5, "\xA4" "0", 1}, {Encoding::kBig5, "\x80", 1},
      {Encoding::kGb18030, "\x95\x32\x82\x36", 4}, {Encoding::kGb18030, "\x95\x32\x82", 3},
      {Encoding::kGb18030, "\xD6\xD0", 2}, {Encoding::kGb18030, "\xD6\x0A", 1},
  };
  for (const UnitCase& c : cases) {
    // The message names the encoding and the bytes of a failing case.
    EXPECT_EQ(UnitLength(c.encoding, c.bytes), c.length) << EncodingName(c.encoding) << ' ' << Hex(c.bytes);
  }
}

}  // namespace
}  // namespace vellumtide
