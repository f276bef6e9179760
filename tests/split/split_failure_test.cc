// Parts that cannot be created or written: the split stops, tells the user
// which part, reports no completion and leaves only complete parts.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "split/split_messages.h"
#include "tests/split/split_test_support.h"
#include "tests/support/file_size_limit.h"

namespace vellumtide {
namespace {

using testing::Lines;
using testing::operator+;

using testing::ByLines;

class SplitFailureTest : public testing::SplitFixture {
 protected:
  void ExpectStoppedAt(int part, const char* prefix) {
    ASSERT_EQ(observer_.events.size(), 1u) << "expected only the failure message";
    const std::string& message = observer_.events[0];
    EXPECT_EQ(message.rfind(prefix, 0), 0u) << message;
    EXPECT_NE(message.find(Part(part)), std::string::npos) << message;
  }
};

TEST_F(SplitFailureTest, PartThatCannotBeCreatedStopsTheSplit) {
  LoadLines(Lines(30, 8));
  // A folder in the second part's place: creating the file fails, also for root.
  ASSERT_EQ(::mkdir(Part(2).c_str(), 0700), 0);
  EXPECT_TRUE(engine_.Split(doc_, ByLines(10), observer_));
  ExpectStoppedAt(2, kMsgPartCreateFailed);
  EXPECT_EQ(testing::ReadFileOrDie(Part(1)).size(), 100u);
  EXPECT_FALSE(testing::FileExists(Part(3)));
}

TEST_F(SplitFailureTest, FirstPartThatCannotBeCreated) {
  LoadLines(Lines(3, 8));
  ASSERT_EQ(::mkdir(Part(1).c_str(), 0700), 0);
  EXPECT_TRUE(engine_.Split(doc_, ByLines(1), observer_));
  ExpectStoppedAt(1, kMsgPartCreateFailed);
}

TEST_F(SplitFailureTest, ReadOnlyFolder) {
  if (testing::RunningAsRoot()) GTEST_SKIP() << "permission bits do not stop root";
  LoadLines(Lines(3, 8));
  ASSERT_EQ(::chmod(dir_.path().c_str(), 0500), 0);
  EXPECT_TRUE(engine_.Split(doc_, ByLines(1), observer_));
  ExpectStoppedAt(1, kMsgPartCreateFailed);
}

using testing::FileSizeLimit;

TEST_F(SplitFailureTest, WriteFailureRemovesTheIncompletePart) {
  // Part 2 holds a line larger than the limit; parts 1 and 3 would fit.
  LoadLines(Lines(10, 8) + Lines(1, 6000) + Lines(9, 8) + Lines(10, 8));
  {
    FileSizeLimit limit(4096);
    EXPECT_TRUE(engine_.Split(doc_, ByLines(10), observer_));
  }
  ExpectStoppedAt(2, kMsgPartWriteFailed);
  EXPECT_EQ(testing::ReadFileOrDie(Part(1)).size(), 100u);
  EXPECT_FALSE(testing::FileExists(Part(2)));
  EXPECT_FALSE(testing::FileExists(Part(3)));
}

TEST_F(SplitFailureTest, EngineWorksAgainAfterAFailure) {
  LoadLines(Lines(20, 8));
  ASSERT_EQ(::mkdir(Part(2).c_str(), 0700), 0);
  EXPECT_TRUE(engine_.Split(doc_, ByLines(10), observer_));
  ASSERT_EQ(::rmdir(Part(2).c_str()), 0);
  observer_.events.clear();
  EXPECT_TRUE(engine_.Split(doc_, ByLines(10), observer_));
  EXPECT_EQ(observer_.events, (std::vector<std::string>{"finished:2", kMsgSplitComplete}));
  EXPECT_EQ(PartLineCounts(), (std::vector<int>{10, 10}));
}

}  // namespace
}  // namespace vellumtide
