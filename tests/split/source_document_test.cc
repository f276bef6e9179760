/*
 * Tests how SourceDocument turns a file, or a text handed to LoadText, into lines, and the size
 * measures it takes from the byte length. Each line-rule case from LineRuleCases runs through both
 * Load and LoadText and must give the same lines. MeasuresTest checks the free functions SizeInKb
 * and MinimumPartCount directly. The other tests check that a second load resets every measure,
 * that a multi-megabyte line stays whole, and that a file whose length stat does not give is still
 * read to its end.
 */
#include "split/source_document.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "tests/support/line_cases.h"
#include "tests/support/temp_dir.h"

namespace vellumtide {
namespace {

using testing::TempDir;

std::vector<std::string> LinesOf(const SourceDocument& doc) {
  std::vector<std::string> lines;
  for (std::int32_t i = 0; i < doc.line_count(); ++i) lines.emplace_back(doc.line(i));
  return lines;
}

class LineRulesTest : public ::testing::TestWithParam<testing::LineCase> {};

TEST_P(LineRulesTest, SplitsTextIntoLines) {
  TempDir dir;
  SourceDocument doc;
  ASSERT_TRUE(doc.Load(dir.Write("t.txt", GetParam().bytes), "t.txt").ok());
  EXPECT_EQ(LinesOf(doc), GetParam().lines);
  EXPECT_EQ(doc.line_count(), static_cast<std::int32_t>(GetParam().lines.size()));
  // A text handed over (as decoded from a file) follows the same rules.
  SourceDocument given;
  ASSERT_TRUE(given.LoadText("t.txt", "t.txt", GetParam().bytes).ok());
  EXPECT_EQ(LinesOf(given), GetParam().lines);
}

TEST(SourceDocumentTest, LoadTextTakesTheTextsMeasures) {
  SourceDocument doc;
  // Loads another file first, so the expectations below show that LoadText replaces its measures
  // and names rather than adding to them.
  ASSERT_TRUE(doc.Load(TempDir().Write("other.txt", "x\ny\n"), "other.txt").ok());
  // Exactly 1024 x 1024 bytes with no line end: size_kb 1024, one line, and the first length for
  // which min_parts becomes 2.
  const std::string text(1048576, 'a');
  ASSERT_TRUE(doc.LoadText("/books/novel.txt", "novel.txt", text).ok());
  EXPECT_TRUE(doc.opened());
  EXPECT_EQ(doc.size_kb(), 1024);
  EXPECT_EQ(doc.min_parts(), 2);
  EXPECT_EQ(doc.byte_length(), 1048576u);
  EXPECT_EQ(doc.line_count(), 1);
  EXPECT_EQ(doc.path(), "/books/novel.txt");
  EXPECT_EQ(doc.file_name(), "novel.txt");
}

INSTANTIATE_TEST_SUITE_P(Rules, LineRulesTest, ::testing::ValuesIn(testing::LineRuleCases()),
                         [](const auto& info) { return std::string(info.param.name); });

struct MeasureCase {
  std::uint64_t length;
  std::int32_t size_kb;
  std::int32_t min_parts;
};

class MeasuresTest : public ::testing::TestWithParam<MeasureCase> {};

TEST_P(MeasuresTest, TakesMeasuresFromByteLength) {
  EXPECT_EQ(SizeInKb(GetParam().length), GetParam().size_kb);
  EXPECT_EQ(MinimumPartCount(GetParam().length), GetParam().min_parts);
}

// size_kb is length / 1024 rounded down (3000000 / 1024 = 2929.7 gives 2929), and min_parts is
// length / 1048576 rounded down plus one (3000000 gives 2 + 1 = 3, 1048576 gives 2, 5000000000
// gives 4768 + 1 = 4769).
INSTANTIATE_TEST_SUITE_P(Lengths, MeasuresTest,
                         ::testing::Values(MeasureCase{0, 0, 1}, MeasureCase{1023, 0, 1},
                                           MeasureCase{1024, 1, 1}, MeasureCase{1048575, 1023, 1},
                                           MeasureCase{1048576, 1024, 2},
                                           MeasureCase{3000000, 2929, 3},
                                           // 4 GiB and beyond: no 32-bit wrap.
                                           MeasureCase{4294967296ULL, 4194304, 4097},
                                           MeasureCase{5000000000ULL, 4882812, 4769}));

TEST(SourceDocumentTest, LoadedFileGivesMeasuresPathAndName) {
  TempDir dir;
  // 2999998 bytes plus CR LF make 3000000 bytes, the 2929 KB / 3 parts row of the table; the
  // closing CR LF must not add an empty second line.
  const std::string path = dir.Write("小说.txt", std::string(3000000 - 2, 'x') + "\r\n");
  SourceDocument doc;
  ASSERT_TRUE(doc.Load(path, "小说.txt").ok());
  EXPECT_TRUE(doc.opened());
  EXPECT_EQ(doc.size_kb(), 2929);
  EXPECT_EQ(doc.min_parts(), 3);
  EXPECT_EQ(doc.line_count(), 1);
  EXPECT_EQ(doc.path(), path);
  EXPECT_EQ(doc.file_name(), "小说.txt");
}

TEST(SourceDocumentTest, SecondLoadReplacesEverything) {
  TempDir dir;
  SourceDocument doc;
  // The first file is 2053 bytes, so size_kb 2. The second is 2 bytes, so the expected size_kb of
  // 0 shows the first file's measures were dropped.
  ASSERT_TRUE(doc.Load(dir.Write("a.txt", std::string(2048, 'a') + "\nb\nc\n"), "a.txt").ok());
  ASSERT_TRUE(doc.Load(dir.Write("b.txt", "z\n"), "b.txt").ok());
  EXPECT_EQ(LinesOf(doc), std::vector<std::string>{"z"});
  EXPECT_EQ(doc.size_kb(), 0);
  EXPECT_EQ(doc.file_name(), "b.txt");
}

TEST(SourceDocumentTest, LongLineKeptWhole) {
  TempDir dir;
  const std::string line(3 << 20, '\xb0');
  SourceDocument doc;
  ASSERT_TRUE(doc.Load(dir.Write("l.txt", "a\n" + line + "\r\nb"), "l.txt").ok());
  ASSERT_EQ(doc.line_count(), 3);
  EXPECT_EQ(doc.line(1), line);
  EXPECT_EQ(doc.line(2), "b");
}

}  // namespace
}  // namespace vellumtide

namespace vellumtide {
namespace {

// Files whose size the kernel does not know beforehand are read to the end.
TEST(SourceDocumentTest, FileWithoutKnownLengthIsReadToTheEnd) {
  SourceDocument doc;
  ASSERT_TRUE(doc.Load("/proc/self/status", "status").ok());
  // A kernel status file reports no length beforehand, so more than three lines and the leading
  // "Name:" field show it was read past that reported length.
  EXPECT_GT(doc.line_count(), 3);
  EXPECT_EQ(doc.line(0).substr(0, 5), "Name:");
}

}  // namespace
}  // namespace vellumtide
