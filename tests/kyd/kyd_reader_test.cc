/*
 * Checks ParseKydLayout, DescrambleKyd and ReadKydFile against the two-chapter plain layout from
 * the test data and against damaged copies of it. ParseKydLayout reads a plain layout into a
 * title, chapters with position, offset and title, and content_start. DescrambleKyd undoes
 * ScrambleBytes and returns the time stored with it, and ReadKydFile applies both steps to a file
 * on disk. Every rejection must return a non-ok Status, and several tests also look for a reason
 * in its message. The random test requires every accepted layout to keep its chapter offsets
 * inside the bytes.
 */
#include "kyd/kyd_reader.h"

#include <string>

#include <gtest/gtest.h>

#include "kyd/kyd_layout.h"
#include "kyd/scramble.h"
#include "tests/kyd/kyd_test_util.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_data.h"

namespace vellumtide {
namespace {

using testing::Bytes;

std::string TwoChapters() { return testing::ReadTestData("chapters.plain"); }

TEST(ParseKydLayout, TwoChapters) {
  KydLayout layout;
  ASSERT_TRUE(ParseKydLayout(TwoChapters(), &layout).ok());
  EXPECT_EQ(layout.title, "book");
  EXPECT_EQ(layout.content_start, 58u);
  ASSERT_EQ(layout.chapters.size(), 2u);
  EXPECT_EQ(layout.chapters[0].title, "Ch1");
  EXPECT_EQ(layout.chapters[0].position, 0x38u);
  // An offset is the position plus 8, minus the content start: 0x38 = 56, and 56 + 8 − 58 = 6.
  EXPECT_EQ(layout.chapters[0].offset, 6u);
  EXPECT_EQ(layout.chapters[1].title, "Ch2");
  EXPECT_EQ(layout.chapters[1].offset, 15u);
}

// A title that fills all 32 bytes has no ending zero and is read whole. The empty book still has
// one chapter, with an empty title, at offset 0.
TEST(ParseKydLayout, EmptyBookAndFullTitleField) {
  const std::string title(32, 'T');
  const std::string plain = Bytes("48 50 36 31 31 20 20 96") + title + Bytes("01 24 00 00 00 28 00 00");
  KydLayout layout;
  ASSERT_TRUE(ParseKydLayout(plain, &layout).ok());
  EXPECT_EQ(layout.title, title);
  ASSERT_EQ(layout.chapters.size(), 1u);
  EXPECT_EQ(layout.chapters[0].title, "");
  EXPECT_EQ(layout.chapters[0].offset, 0u);
  EXPECT_EQ(layout.content_start, plain.size());
}

TEST(ParseKydLayout, EveryTruncationIsRejected) {
  // TwoChapters() is 76 bytes, 18 of them content, so n runs up to 57. Every cut that ends before
  // content_start 58 must fail.
  for (std::size_t n = 0; n < TwoChapters().size() - 18; ++n) {
    KydLayout layout;
    const Status status = ParseKydLayout(TwoChapters().substr(0, n), &layout);
    EXPECT_FALSE(status.ok()) << "accepted " << n << " bytes";
  }
}

struct CorruptCase {
  const char* name;
  std::size_t at;        // file offset to overwrite
  const char* bytes;     // hex
  const char* reason;    // part of the expected message
};

// The offsets refer to chapters.plain: 40 is the count, 41 the first byte of 24 00 00, 44 to 51
// hold "Ch1" 0D "Ch2" 00, and 52 and 55 start the two positions. For example, 10 00 00 = 16 lies
// before the content, whose first position is 58 − 8 = 50. Writing 41 00 00 then 38 00 00 puts the
// second chapter at offset 6, before the first at 15.
const CorruptCase kCorruptCases[] = {
    {"ForeignMagic", 0, "4D 5A", "not a .kyd file"},
    {"ZeroCount", 40, "00", "count is 0"},
    {"CountAboveTitles", 40, "03", "ends after 2 of 3"},
    {"CountBelowTitles", 40, "01", "more than 1 titles"},
    {"WrongListPosition", 41, "25", "position is 37"},
    {"PositionBeforeContent", 52, "10 00 00", "outside the content"},
    {"PositionPastContent", 55, "FF FF 00", "outside the content"},
    {"PositionsOutOfOrder", 52, "41 00 00 38 00 00", "starts before chapter 1"},
    {"LastTitleEndsWithSeparator", 51, "0D", "more than 2 titles"},
};

class CorruptLayoutTest : public ::testing::TestWithParam<CorruptCase> {};

TEST_P(CorruptLayoutTest, IsRejectedWithAReason) {
  std::string plain = TwoChapters();
  const std::string patch = Bytes(GetParam().bytes);
  // replace overwrites patch.size() bytes in place, so the layout keeps its length and only the
  // named field changes.
  plain.replace(GetParam().at, patch.size(), patch);
  KydLayout layout;
  const Status status = ParseKydLayout(plain, &layout);
  ASSERT_FALSE(status.ok());
  EXPECT_NE(status.message().find(GetParam().reason), std::string::npos) << status.message();
}

INSTANTIATE_TEST_SUITE_P(Cases, CorruptLayoutTest, ::testing::ValuesIn(kCorruptCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ParseKydLayout, TitleListRunningToTheEndIsTruncated) {
  std::string plain = TwoChapters().substr(0, 48);  // "Ch1" and no delimiter
  KydLayout layout;
  const Status status = ParseKydLayout(plain, &layout);
  ASSERT_FALSE(status.ok());
  EXPECT_NE(status.message().find("truncated"), std::string::npos) << status.message();
}

TEST(DescrambleKyd, RecoversTimeAndPlain) {
  // ScrambleBytes of the plain layout with time 1000000000 must come back as that same time and
  // the same bytes.
  const std::string stored = ScrambleBytes(TwoChapters(), 1000000000);
  std::uint32_t time = 0;
  std::string plain;
  ASSERT_TRUE(DescrambleKyd(stored, &time, &plain).ok());
  EXPECT_EQ(time, 1000000000u);
  EXPECT_EQ(plain, TwoChapters());
}

TEST(DescrambleKyd, ShorterThanTheHeaderIsRejected) {
  std::uint32_t time = 0;
  std::string plain;
  // Stores of 0 to 3 bytes, all shorter than the header, are each refused.
  for (std::size_t n = 0; n < 4; ++n) EXPECT_FALSE(DescrambleKyd(std::string(n, 'x'), &time, &plain).ok());
}

TEST(ReadKydFile, TruncatedAndGarbageFilesAreRejected) {
  testing::TempDir dir;
  const std::string stored = ScrambleBytes(TwoChapters(), 1234567);
  // The cuts fall in the header, the title and the list. In the writer test the scrambled book is
  // the plain layout plus 4 bytes; with that, size − 19 leaves 57 plain bytes, one short of
  // content start 58. Each failure message must name the file.
  for (std::size_t n : {std::size_t{0}, std::size_t{3}, std::size_t{4}, std::size_t{11}, std::size_t{40},
                        std::size_t{50}, stored.size() - 19}) {
    KydFile file;
    const Status status = ReadKydFile(dir.Write("cut.kyd", stored.substr(0, n)), &file);
    EXPECT_FALSE(status.ok()) << n;
    EXPECT_NE(status.message().find("cut.kyd"), std::string::npos) << status.message();
  }
  std::string garbage;
  // The 5000 bytes come from a fixed formula, so the garbage is the same on every run.
  for (int i = 0; i < 5000; ++i) garbage.push_back(static_cast<char>(i * 7919 % 251));
  KydFile file;
  EXPECT_FALSE(ReadKydFile(dir.Write("garbage.kyd", garbage), &file).ok());
  EXPECT_FALSE(ReadKydFile(dir.File("missing.kyd"), &file).ok());
}

// Any byte pattern after a valid magic is parsed or rejected, never read
// past its end (the sanitizer build checks the reads).
TEST(ParseKydLayout, RandomTailsNeverCrash) {
  std::uint32_t seed = 7;
  for (int round = 0; round < 2000; ++round) {
    // Each round starts from a valid magic and a 32-byte title, so the parser always gets past the
    // fixed header.
    std::string plain = Bytes("48 50 36 31 31 20 20 96") + std::string(32, 'a');
    // A fixed seed stepped by a linear congruential rule keeps every round reproducible, and the
    // tail is 0 to 63 bytes long.
    seed = seed * 1103515245 + 12345;
    const std::size_t tail = seed % 64;
    for (std::size_t i = 0; i < tail; ++i) {
      seed = seed * 1103515245 + 12345;
      const unsigned char b = static_cast<unsigned char>(seed >> 16);
      // Byte 0 is the count and stays random. Bytes 1 to 3 are forced to 24 00 00 so that check
      // passes. About one in four of the other bytes becomes 0D, which makes title separators
      // common.
      plain.push_back(static_cast<char>(i == 1 ? 0x24 : (i == 2 || i == 3) ? 0 : (b % 4 == 0 ? 0x0D : b)));
    }
    KydLayout layout;
    const Status status = ParseKydLayout(plain, &layout);
    if (status.ok()) {
      for (const KydChapter& chapter : layout.chapters) {
        // An accepted layout must never point a chapter past the end of the bytes.
        EXPECT_LE(layout.content_start + chapter.offset, plain.size());
      }
    }
  }
}

}  // namespace
}  // namespace vellumtide
