// Parts that cannot be created or written: the split stops with a failure
// that names the part and the system's reason, and leaves only complete
// parts. What the user is told is tried through the real program
// (tests/faults/part_faults_test.cc).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "tests/split/split_test_support.h"
#include "tests/support/file_size_limit.h"

namespace vellumtide {
namespace {

using testing::Lines;
using testing::operator+;

using testing::ByLines;

class SplitFailureTest : public testing::FeederTest {
 protected:
  // Checks that the split failed at `part`, creating it or else writing it,
  // for `code`, after writing the parts before it.
  void ExpectStoppedAt(int part, bool creating, StatusCode code) {
    EXPECT_FALSE(report_.ok());
    EXPECT_EQ(report_.outcome, SplitOutcome::kPartFailed);
    EXPECT_EQ(report_.completed_runs, 0);
    EXPECT_EQ(report_.failed_part, Part(part));
    EXPECT_EQ(report_.failed_creating, creating);
    EXPECT_EQ(report_.failure.code(), code) << report_.failure.message();
    EXPECT_EQ(report_.failure.path(), Part(part));
    EXPECT_EQ(report_.parts.size(), static_cast<std::size_t>(part - 1));
    ExpectReportedPartsOnDisk();
  }
};

TEST_P(SplitFailureTest, PartThatCannotBeCreatedStopsTheSplit) {
  LoadLines(Lines(30, 8));
  // A folder in the second part's place: creating the file fails, also for root.
  ASSERT_EQ(::mkdir(Part(2).c_str(), 0700), 0);
  Split(testing::TakingOver(ByLines(10)));
  ExpectStoppedAt(2, /*creating=*/true, StatusCode::kInvalidArgument);
  EXPECT_EQ(report_.failure.reason(), "Is a directory");
  EXPECT_EQ(testing::ReadFileOrDie(Part(1)).size(), 100u);
  EXPECT_FALSE(testing::FileExists(Part(3)));
}

TEST_P(SplitFailureTest, FirstPartThatCannotBeCreated) {
  LoadLines(Lines(3, 8));
  ASSERT_EQ(::mkdir(Part(1).c_str(), 0700), 0);
  Split(testing::TakingOver(ByLines(1)));
  ExpectStoppedAt(1, /*creating=*/true, StatusCode::kInvalidArgument);
}

using testing::FileSizeLimit;

TEST_P(SplitFailureTest, WriteFailureRemovesTheIncompletePart) {
  // Part 2 holds a line larger than the limit; parts 1 and 3 would fit.
  LoadLines(Lines(10, 8) + Lines(1, 6000) + Lines(9, 8) + Lines(10, 8));
  {
    FileSizeLimit limit(4096);
    Split(ByLines(10));
  }
  ExpectStoppedAt(2, /*creating=*/false, StatusCode::kNoSpace);
  EXPECT_EQ(report_.failure.reason(), "File too large");
  EXPECT_EQ(testing::ReadFileOrDie(Part(1)).size(), 100u);
  EXPECT_FALSE(testing::FileExists(Part(2)));
  EXPECT_FALSE(testing::FileExists(Part(3)));
}

TEST_P(SplitFailureTest, EngineWorksAgainAfterAFailure) {
  LoadLines(Lines(20, 8));
  ASSERT_EQ(::mkdir(Part(2).c_str(), 0700), 0);
  EXPECT_FALSE(Split(testing::TakingOver(ByLines(10))).ok());
  ASSERT_EQ(::rmdir(Part(2).c_str()), 0);
  EXPECT_TRUE(Split(ByLines(10)).ok());
  EXPECT_EQ(report_.completed_runs, 1);
  EXPECT_EQ(report_.removed, std::vector<std::string>{Part(1)});
  EXPECT_EQ(PartLineCounts(), (std::vector<int>{10, 10}));
  ExpectReportedPartsAreAll();
}

INSTANTIATE_TEST_SUITE_P(Feeders, SplitFailureTest, ::testing::ValuesIn(testing::kAllFeeders),
                         testing::FeederTestName);

}  // namespace
}  // namespace vellumtide
