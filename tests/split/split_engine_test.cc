/*
 * Tests SplitEngine::Split through every Feeder, from the loaded document to each streaming
 * variant, so each behaviour must match whichever way the lines arrive. FeederCaseTest combines a
 * table row with a feeder, so each row of the split and refusal tables runs once per feeder.
 * Successful cases compare the line count of each part on disk, and refusals must leave existing
 * files untouched. Further tests cover several modes run in turn, CR LF output, replacing a
 * previous split's parts, naming parts beside a source without an extension, and a document whose
 * path was changed after loading.
 */
#include "split/split_engine.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "tests/split/split_test_support.h"

namespace vellumtide {
namespace {

using testing::Lines;
using testing::operator+;

using testing::ByCount;
using testing::ByLines;
using testing::BySize;
using testing::Feeder;
using testing::FeederName;
using testing::kAllFeeders;

// A case of a table, run through every feeder.
template <typename Case>
class FeederCaseTest : public testing::SplitFixture,
                       public ::testing::WithParamInterface<std::tuple<Case, Feeder>> {
 protected:
  // SplitFixture::Split reads feeder_, so it is copied out of the tuple parameter before any test
  // body runs.
  FeederCaseTest() { feeder_ = std::get<1>(this->GetParam()); }
  static const Case& TestCase() { return std::get<0>(FeederCaseTest::GetParam()); }
};

template <typename Case>
std::string CaseAndFeeder(const ::testing::TestParamInfo<std::tuple<Case, Feeder>>& info) {
  // Gives names such as "SizeExactlyAtCap_StreamTinyBuffer", so each row and feeder pair has its
  // own test name.
  return std::string(std::get<0>(info.param).name) + "_" + FeederName(std::get<1>(info.param));
}

struct SplitCase {
  const char* name;
  std::vector<std::string> lines;
  SplitSettings settings;
  std::vector<int> part_lines;  // lines in each part written
};

using SplitterTest = FeederCaseTest<SplitCase>;

// PartLineCounts stops at the first missing part, so an expected 0 in the table means part 1
// exists but is empty.
TEST_P(SplitterTest, WritesPartsAndReportsCompletion) {
  LoadLines(TestCase().lines);
  EXPECT_EQ(Split(TestCase().settings).outcome, SplitOutcome::kDone);
  EXPECT_TRUE(report_.ok());
  EXPECT_EQ(report_.completed_runs, 1);
  EXPECT_EQ(PartLineCounts(), TestCase().part_lines);
  ExpectReportedPartsAreAll();
}

// 1020 KB, 1044480 bytes: the rows below show kb_per_part above 1020, and settings with no mode
// on, all cut at this cap.
constexpr std::size_t kCapBytes = 1020 * 1024;

// Each line gets 2 bytes of CR LF. In SizeTenLinesOf100, 10 lines of 102 bytes are 1020 bytes,
// still below 1024, and an eleventh would make 1122, so parts hold 10, 10, 5. In
// SizeFirstLineOverCap, the 2002-byte first line cannot fit, so part 1 stays empty and the line
// stands alone in part 2. Size1024ActsAs1020 fills exactly kCapBytes, which reaches the 1020 cap,
// and so also leaves part 1 empty. In CountAboveHundredAllowed the budget is (0 + 3) x 2 / 150 =
// 0, so each line begins a part.
const SplitCase kSplitCases[] = {
    SplitCase{"SizeEmptyDocument", {}, BySize(1000), {0}},
    SplitCase{"SizeTenLinesOf100", Lines(25, 100), BySize(1), {10, 10, 5}},
    // 3 x 256 = 768; the fourth line reaches exactly 1024, not below the cap.
    SplitCase{"SizeExactlyAtCap", Lines(7, 254), BySize(1), {3, 3, 1}},
    SplitCase{"SizeFirstLineOverCap", Lines(1, 2000) + Lines(1, 10), BySize(1), {0, 1, 1}},
    SplitCase{"SizeLineOverCapStandsAlone", Lines(2, 10) + Lines(1, 3000) + Lines(2, 10), BySize(1), {2, 1, 2}},
    SplitCase{"SizeThreeMegLineAlone", Lines(2, 10) + Lines(1, 3 << 20) + Lines(2, 10), BySize(1020), {2, 1, 2}},
    SplitCase{"Size1024ActsAs1020", Lines(1, kCapBytes - 2), BySize(1024), {0, 1}},
    SplitCase{"Size1021ActsAs1020", Lines(1, kCapBytes - 3) + Lines(1, 0), BySize(1021), {1, 1}},
    SplitCase{"SizeJustBelowCap", Lines(1, kCapBytes - 3), BySize(1020), {1}},
    SplitCase{"NoModeSplitsAt1020", Lines(1, kCapBytes - 3) + Lines(1, 0), SplitSettings{}, {1, 1}},
    SplitCase{"LinesFivePerPart", Lines(10, 3), ByLines(5), {5, 5}},
    SplitCase{"LinesRemainderPart", Lines(11, 3), ByLines(5), {5, 5, 1}},
    SplitCase{"LinesOnePerPart", Lines(3, 3), ByLines(1), {1, 1, 1}},
    SplitCase{"LinesZeroKeepsAllInOne", Lines(4, 3), ByLines(0), {4}},
    SplitCase{"LinesNegativeKeepsAllInOne", Lines(4, 3), ByLines(-2), {4}},
    // Under 1 KB: budget 2 x 10 / 2 = 10 bytes; every line begins a part.
    SplitCase{"CountBudgetUnderOneKb", Lines(10, 50), ByCount(2), {0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
    // 2000 x 102 bytes = 199 KB: budget (199 x 512 + 2000) x 2 / 4 = 51944,
    // so 509 lines of 102 bytes (51918) fit below it.
    SplitCase{"CountBudget", Lines(2000, 100), ByCount(4), {509, 509, 509, 473}},
    SplitCase{"CountAboveHundredAllowed", Lines(3, 5), ByCount(150), {0, 1, 1, 1}}};

// Combine pairs every row with every feeder, six runs per row.
INSTANTIATE_TEST_SUITE_P(Modes, SplitterTest,
                         ::testing::Combine(::testing::ValuesIn(kSplitCases), ::testing::ValuesIn(kAllFeeders)),
                         CaseAndFeeder<SplitCase>);

struct RefusalCase {
  const char* name;
  std::vector<std::string> lines;
  SplitSettings settings;
  SplitOutcome outcome;
  std::int64_t limit;
};

using RefusalTest = FeederCaseTest<RefusalCase>;

TEST_P(RefusalTest, RefusesWithMessageAndWritesNothing) {
  LoadLines(TestCase().lines);
  // Nothing is removed or written before the checks.
  dir_.Write("novel1.txt", "old");
  dir_.Write(".novel.txt.parts", "novel1.txt\n");
  Split(TestCase().settings);
  EXPECT_FALSE(report_.ok());
  EXPECT_EQ(report_.outcome, TestCase().outcome);
  EXPECT_EQ(report_.limit, TestCase().limit);
  EXPECT_EQ(report_.completed_runs, 0);
  EXPECT_TRUE(report_.parts.empty());
  EXPECT_TRUE(report_.removed.empty());
  EXPECT_EQ(testing::ReadFileOrDie(Part(1)), "old");
}

// 5,000 lines of 250 bytes + CR LF = 1,260,000 bytes: minimum part count 2.
const std::vector<std::string> kTwoMegLines = Lines(5000, 250);
// 3,000,000 bytes: minimum part count 3.
const std::vector<std::string> kThreePartLines = Lines(3, 1000000 - 2);

// The limit is the bound the setting broke. For LinesAboveQuotient it is 5000 lines / 2 minimum
// parts = 2500. For CountBelowMinimum it is that document's minimum part count, 3. For CountZero
// it is 1, and size refusals report 0.
const RefusalCase kRefusalCases[] = {
    RefusalCase{"SizeZero", Lines(3, 5), BySize(0), SplitOutcome::kRefusedSize, 0},
    RefusalCase{"Size1025", Lines(3, 5), BySize(1025), SplitOutcome::kRefusedSize, 0},
    RefusalCase{"SizeNegative", Lines(3, 5), BySize(-1), SplitOutcome::kRefusedSize, 0},
    RefusalCase{"LinesOnEmptyDocument", {}, ByLines(1), SplitOutcome::kRefusedLines, 0},
    RefusalCase{"LinesAboveQuotient", kTwoMegLines, ByLines(2501), SplitOutcome::kRefusedLines, 2500},
    RefusalCase{"CountBelowMinimum", kThreePartLines, ByCount(2), SplitOutcome::kRefusedCount, 3},
    RefusalCase{"CountZero", Lines(3, 5), ByCount(0), SplitOutcome::kRefusedCount, 1}};

INSTANTIATE_TEST_SUITE_P(Checks, RefusalTest,
                         ::testing::Combine(::testing::ValuesIn(kRefusalCases), ::testing::ValuesIn(kAllFeeders)),
                         CaseAndFeeder<RefusalCase>);

using SplitEngineTest = testing::FeederTest;

TEST_P(SplitEngineTest, AcceptsLinesAtQuotientAndCountAtMinimum) {
  LoadLines(kTwoMegLines);
  // 2500 lines per part equals the quotient that ByLines(2501) exceeded, so it is accepted and
  // fills exactly two parts.
  EXPECT_TRUE(Split(ByLines(2500)).ok());
  EXPECT_EQ(PartLineCounts(), (std::vector<int>{2500, 2500}));
  LoadLines(kThreePartLines);
  EXPECT_TRUE(Split(ByCount(3)).ok());
  // Budget (2929 x 512 + 3) x 2 / 3 = 999767 bytes: each 1,000,000-byte line
  // begins a part, so part 1 stays empty.
  EXPECT_EQ(PartLineCounts(), (std::vector<int>{0, 1, 1, 1}));
}

// With several modes on, each splitter runs in turn and numbers its parts on
// from the run before; a refusal of any of them refuses the whole split
// before anything is written.
TEST_P(SplitEngineTest, SeveralModesRunInTurn) {
  // The size run puts all four lines in part 1; the lines run then writes parts 2 and 3 with two
  // lines each, giving {4, 2, 2}.
  LoadLines(Lines(4, 3));
  SplitSettings settings = BySize(1000);
  settings.lines_off = false;
  settings.lines_per_part = 2;
  ASSERT_TRUE(Split(settings).ok());
  EXPECT_EQ(report_.completed_runs, 2);
  EXPECT_EQ(PartLineCounts(), (std::vector<int>{4, 2, 2}));
  ExpectReportedPartsAreAll();

  settings.lines_off = true;
  settings.count_off = false;
  settings.file_count = 0;
  // A file count of 0 is refused, so the parts of the earlier split stay on disk while this report
  // lists none.
  Split(settings);
  EXPECT_EQ(report_.outcome, SplitOutcome::kRefusedCount);
  EXPECT_EQ(report_.completed_runs, 0);
  EXPECT_TRUE(report_.parts.empty());
  EXPECT_EQ(PartLineCounts(), (std::vector<int>{4, 2, 2}));
}

TEST_P(SplitEngineTest, PartsReproduceTextWithCrLf) {
  // Mixes CR LF, a bare LF, a lone CR, an empty line, high bytes and a 0x1a byte. In part 1, LF
  // becomes CR LF, the lone CR stays inside the line "c\rd", and nothing from 0x1a onward appears.
  LoadBytes(std::string("a\r\nb\nc\rd\n\n\xb0\xa1 e\x1a tail\r\n"));
  ASSERT_TRUE(Split(BySize(1000)).ok());
  EXPECT_EQ(testing::ReadFileOrDie(Part(1)), "a\r\nb\r\nc\rd\r\n\r\n\xb0\xa1 e\r\n");
}

TEST_P(SplitEngineTest, LastLineWithoutEndGetsCrLf) {
  LoadBytes("one\ntwo");
  ASSERT_TRUE(Split(ByLines(1)).ok());
  EXPECT_EQ(testing::ReadFileOrDie(Part(1)), "one\r\n");
  EXPECT_EQ(testing::ReadFileOrDie(Part(2)), "two\r\n");
}

// Six parts of 5 lines, then three parts of 10. The report's removed list holds all six old parts
// in order, even the three that new parts then take the place of.
TEST_P(SplitEngineTest, SecondSplitReplacesParts) {
  LoadLines(Lines(30, 10));
  ASSERT_TRUE(Split(ByLines(5)).ok());
  ASSERT_EQ(PartLineCounts().size(), 6u);
  ASSERT_TRUE(Split(ByLines(10)).ok());
  EXPECT_EQ(PartLineCounts(), (std::vector<int>{10, 10, 10}));
  std::vector<std::string> removed;
  for (int k = 1; k <= 6; ++k) removed.push_back(Part(k));
  EXPECT_EQ(report_.removed, removed);
}

TEST_P(SplitEngineTest, SourceWithoutExtensionKeepsPartsBesideIt) {
  // The folder name holds a dot, so part names must come from the file name "novel" and not from
  // text cut at the folder's dot; my1.txt beside the folder must stay untouched.
  const std::string folder = dir_.File("my.novels");
  ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
  const std::string source = folder + "/novel";
  dir_.Write("my.novels/novel", "a\nb\n");
  dir_.Write("my1.txt", "not a part");
  // Calls SplitThrough directly, because the fixture's Split always splits novel.txt at the
  // folder's top.
  report_ = testing::SplitThrough(GetParam(), source, "novel", ByLines(1), testing::StreamOptionsFor(GetParam()));
  ASSERT_TRUE(report_.ok());
  EXPECT_EQ(testing::ReadFileOrDie(folder + "/novel1.txt"), "a\r\n");
  EXPECT_EQ(testing::ReadFileOrDie(folder + "/novel2.txt"), "b\r\n");
  EXPECT_EQ(testing::ReadFileOrDie(dir_.File("my1.txt")), "not a part");
}

INSTANTIATE_TEST_SUITE_P(Feeders, SplitEngineTest, ::testing::ValuesIn(kAllFeeders), testing::FeederTestName);

// The desktop program cuts the lines it loaded, under the path typed since.
TEST(DocumentSplitTest, TypedPathNamesThePartsButLinesStay) {
  // The document keeps the lines loaded from novel.txt. Parts are named from the path set later,
  // so parts.at(1), the second part, is other2.txt, and no novel1.txt is made.
  testing::TempDir dir;
  SourceDocument doc;
  ASSERT_TRUE(doc.Load(dir.Write("novel.txt", "x\r\ny\r\n"), "novel.txt").ok());
  doc.set_path(dir.File("other.txt"));
  const SplitReport report = SplitEngine::Split(doc, ByLines(1));
  ASSERT_TRUE(report.ok());
  EXPECT_EQ(report.parts.at(1).path, dir.File("other2.txt"));
  EXPECT_EQ(testing::ReadFileOrDie(dir.File("other1.txt")), "x\r\n");
  EXPECT_FALSE(testing::FileExists(dir.File("novel1.txt")));
}

}  // namespace
}  // namespace vellumtide
