// Parts belong to the split that wrote them: a split removes exactly the
// parts its source's manifest records, never a file it did not write, and a
// refused split leaves the folder as it was.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>

#include "split/part_manifest.h"
#include "tests/split/split_test_support.h"

namespace vellumtide {
namespace {

using testing::ByCount;
using testing::ByLines;
using testing::BySize;
using testing::Lines;
using testing::TakingOver;

namespace fs = std::filesystem;

// Every entry of a folder (recursively) with its bytes, or its link target.
std::map<std::string, std::string> Snapshot(const std::string& folder) {
  std::map<std::string, std::string> snapshot;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    const std::string name = fs::relative(entry.path(), folder).string();
    if (entry.is_symlink()) {
      snapshot[name] = "<link " + fs::read_symlink(entry.path()).string() + ">";
    } else if (entry.is_regular_file()) {
      snapshot[name] = testing::ReadFileOrDie(entry.path().string());
    } else {
      snapshot[name] = "<folder>";
    }
  }
  return snapshot;
}

class PartOwnershipTest : public testing::FeederTest {
 protected:
  // Splits `source` (in the temporary folder) through the test's feeder.
  const SplitReport& SplitFile(const std::string& name, SplitSettings settings) {
    report_ = testing::SplitThrough(feeder_, dir_.File(name), name, settings, testing::StreamOptionsFor(feeder_));
    return report_;
  }
  std::vector<std::string> Parts(const std::string& source, std::vector<int> numbers) const {
    std::vector<std::string> paths;
    for (const int k : numbers) paths.push_back(PartPath(dir_.File(source), k));
    return paths;
  }
};

// The sequels of a web novel sit beside it, named like its parts.
TEST_P(PartOwnershipTest, SequelsNamedLikePartsAreNeverTouched) {
  const std::string source = "斗罗大陆.txt";
  std::string text;
  for (const std::string& line : Lines(30, 10)) text += line + "\r\n";
  dir_.Write(source, text);
  dir_.Write("斗罗大陆2.txt", "sequel 2");
  dir_.Write("斗罗大陆3.txt", "sequel 3");
  dir_.Write("斗罗大陆100.txt", "sequel 100");
  const auto before = Snapshot(dir_.path());

  // 3 parts would overwrite 2 and 3: refused, naming them, nothing changed.
  EXPECT_EQ(SplitFile(source, ByLines(10)).outcome, SplitOutcome::kRefusedTaken);
  EXPECT_EQ(report_.taken, Parts(source, {2, 3}));
  EXPECT_TRUE(report_.parts.empty());
  EXPECT_EQ(Snapshot(dir_.path()), before);

  // 30 parts reach 2 and 3 only; 100 stays out of reach.
  EXPECT_EQ(SplitFile(source, ByLines(1)).taken, Parts(source, {2, 3}));
  EXPECT_EQ(Snapshot(dir_.path()), before);

  // One part takes no sequel's name.
  ASSERT_TRUE(SplitFile(source, ByLines(30)).ok());
  EXPECT_TRUE(report_.taken.empty());
  EXPECT_EQ(testing::ReadFileOrDie(dir_.File("斗罗大陆2.txt")), "sequel 2");

  // Taking over replaces 2 and 3 with parts; 100 is kept.
  ASSERT_TRUE(SplitFile(source, TakingOver(ByLines(10))).ok());
  EXPECT_EQ(report_.taken, Parts(source, {2, 3}));
  EXPECT_EQ(report_.removed, Parts(source, {1}));
  EXPECT_EQ(CountCrLf(testing::ReadFileOrDie(dir_.File("斗罗大陆2.txt"))), 10);
  EXPECT_EQ(testing::ReadFileOrDie(dir_.File("斗罗大陆100.txt")), "sequel 100");
}

struct ResplitCase {
  const char* name;
  int first_lines_per_part;   // 150 lines: parts of the first split
  int second_lines_per_part;  // parts of the second
  int first_parts, second_parts;
};

class ResplitTest : public testing::SplitFixture, public ::testing::WithParamInterface<ResplitCase> {};

TEST_P(ResplitTest, RemovesExactlyTheRecordedParts) {
  LoadLines(Lines(150, 3));
  dir_.Write("novel0.txt", "user");
  dir_.Write("novel007.txt", "user");
  ASSERT_TRUE(Split(ByLines(GetParam().first_lines_per_part)).ok());
  ASSERT_EQ(static_cast<int>(report_.parts.size()), GetParam().first_parts);
  ASSERT_TRUE(Split(ByLines(GetParam().second_lines_per_part)).ok());
  std::vector<std::string> removed;
  for (int k = 1; k <= GetParam().first_parts; ++k) removed.push_back(Part(k));
  EXPECT_EQ(report_.removed, removed);
  EXPECT_EQ(static_cast<int>(PartLineCounts().size()), GetParam().second_parts);
  EXPECT_FALSE(testing::FileExists(Part(GetParam().second_parts + 1)));
  ExpectReportedPartsAreAll();
  EXPECT_EQ(testing::ReadFileOrDie(dir_.File("novel0.txt")), "user");
  EXPECT_EQ(testing::ReadFileOrDie(dir_.File("novel007.txt")), "user");
}

INSTANTIATE_TEST_SUITE_P(Splits, ResplitTest,
                         ::testing::Values(ResplitCase{"Fewer", 25, 50, 6, 3}, ResplitCase{"More", 50, 25, 3, 6},
                                           ResplitCase{"OverHundredThenFewer", 1, 75, 150, 2},
                                           ResplitCase{"FewerThenOverHundred", 75, 1, 2, 150}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(PartOwnershipTest, SplittingAPartLeavesTheFirstSplitsParts) {
  LoadLines(Lines(30, 10));
  ASSERT_TRUE(Split(ByLines(10)).ok());  // novel1..3
  ASSERT_TRUE(SplitFile("novel1.txt", ByLines(5)).ok());
  EXPECT_EQ(PartLineCounts(), (std::vector<int>{10, 10, 10}));
  EXPECT_EQ(report_.parts.size(), 2u);  // novel11, novel12
  EXPECT_TRUE(report_.removed.empty());

  // Now novel.txt's 12th part would be novel1.txt's second: refused.
  const auto before = Snapshot(dir_.path());
  EXPECT_EQ(Split(ByLines(2)).outcome, SplitOutcome::kRefusedTaken);
  EXPECT_EQ(report_.taken, Parts("novel.txt", {11, 12}));
  EXPECT_EQ(Snapshot(dir_.path()), before);

  // Re-splitting novel1.txt removes its own parts only.
  ASSERT_TRUE(SplitFile("novel1.txt", ByLines(10)).ok());
  EXPECT_EQ(report_.removed, Parts("novel1.txt", {1, 2}));
  EXPECT_TRUE(testing::FileExists(Part(2)));
  EXPECT_TRUE(testing::FileExists(Part(3)));
}

// Every kind of refusal, after a split whose parts are on disk: the folder
// stays byte for byte as it was.
TEST_P(PartOwnershipTest, RefusedSplitChangesNothing) {
  LoadLines(Lines(5000, 250));  // min parts 2
  ASSERT_TRUE(Split(ByCount(4)).ok());
  dir_.Write("novel9.txt", "user");
  const auto before = Snapshot(dir_.path());
  const std::pair<SplitSettings, SplitOutcome> refusals[] = {
      {BySize(0), SplitOutcome::kRefusedSize},
      {BySize(1025), SplitOutcome::kRefusedSize},
      {ByLines(2501), SplitOutcome::kRefusedLines},
      {ByCount(1), SplitOutcome::kRefusedCount},
      {ByLines(500), SplitOutcome::kRefusedTaken},
  };
  for (const auto& [settings, outcome] : refusals) {
    EXPECT_EQ(Split(settings).outcome, outcome);
    EXPECT_TRUE(report_.removed.empty());
    EXPECT_EQ(Snapshot(dir_.path()), before);
  }
}

// A manifest that is missing, a folder, a link or unreadable records
// nothing: the parts on disk count as the user's.
TEST_P(PartOwnershipTest, UnusableManifestOwnsNothing) {
  LoadLines(Lines(30, 10));
  const std::string manifest = PartManifestPath(source_);
  struct Spoil {
    const char* name;
    std::function<void()> make;
    bool stops_root;
  };
  const Spoil spoils[] = {
      {"missing", [&] { fs::remove_all(manifest); }, true},
      {"folder", [&] { fs::remove_all(manifest); fs::create_directory(manifest); }, true},
      {"link", [&] {
         dir_.Write(".elsewhere", "novel1.txt\nnovel2.txt\nnovel3.txt\n");
         fs::remove_all(manifest);
         fs::create_symlink(".elsewhere", manifest);
       }, true},
      {"unreadable", [&] { ::chmod(manifest.c_str(), 0); }, false},
  };
  for (const Spoil& spoil : spoils) {
    SCOPED_TRACE(spoil.name);
    if (!spoil.stops_root && testing::RunningAsRoot()) continue;
    fs::remove_all(manifest);
    for (int k = 1; k <= 3; ++k) fs::remove(Part(k));
    ASSERT_TRUE(Split(ByLines(10)).ok());
    spoil.make();
    const auto before = Snapshot(dir_.path());
    EXPECT_EQ(Split(ByLines(10)).outcome, SplitOutcome::kRefusedTaken);
    EXPECT_EQ(report_.taken, Parts("novel.txt", {1, 2, 3}));
    EXPECT_EQ(Snapshot(dir_.path()), before);
    ::chmod(manifest.c_str(), 0600);
  }
}

// Only bare names of this source's parts count; nothing is followed out of
// the folder.
TEST_P(PartOwnershipTest, HandEditedManifestCountsOnlyThisSourcesParts) {
  fs::create_directory(dir_.File("books"));
  std::string text;
  for (const std::string& line : Lines(30, 10)) text += line + "\r\n";
  const std::string source = "books/novel.txt";
  dir_.Write(source, text);
  dir_.Write("novel1.txt", "outside");
  dir_.Write("books/novel2.txt", "old part");
  dir_.Write("books/novel3.txt", "user");
  dir_.Write("books/other1.txt", "user");
  dir_.Write("books/.novel.txt.parts",
             "../novel1.txt\n" + dir_.File("novel1.txt") + "\nnovel2.txt\r\nnovel03.txt\nother1.txt\nnovel3.txt.bak\n\n");
  EXPECT_EQ(SplitFile(source, ByLines(10)).outcome, SplitOutcome::kRefusedTaken);
  EXPECT_EQ(report_.taken, Parts(source, {3}));

  ASSERT_TRUE(SplitFile(source, ByLines(15)).ok());
  EXPECT_EQ(report_.removed, Parts(source, {2}));
  EXPECT_EQ(testing::ReadFileOrDie(dir_.File("novel1.txt")), "outside");
  EXPECT_EQ(testing::ReadFileOrDie(dir_.File("books/novel3.txt")), "user");
  EXPECT_EQ(testing::ReadFileOrDie(dir_.File("books/other1.txt")), "user");
  EXPECT_EQ(testing::ReadFileOrDie(dir_.File("books/.novel.txt.parts")), "novel1.txt\nnovel2.txt\n");
}

TEST(PartNumberOfTest, AcceptsOnlyPartNamesOfTheSource) {
  const struct {
    const char* name;
    std::int32_t k;
  } cases[] = {{"novel1.txt", 1},  {"novel150.txt", 150}, {"novel0.txt", 0},          {"novel01.txt", 0},
               {"novel.txt", 0},   {"novelx.txt", 0},     {"novel1.TXT", 0},          {"../novel1.txt", 0},
               {"novel1.txt/", 0}, {"other1.txt", 0},     {"novel99999999999.txt", 0}, {"novel1a.txt", 0}};
  for (const auto& c : cases) EXPECT_EQ(PartNumberOf("/books/novel.txt", c.name), c.k) << c.name;
  EXPECT_EQ(PartManifestPath("/books/novel.txt"), "/books/.novel.txt.parts");
  EXPECT_EQ(PartManifestPath("novel.txt"), ".novel.txt.parts");
}

INSTANTIATE_TEST_SUITE_P(Feeders, PartOwnershipTest, ::testing::ValuesIn(testing::kAllFeeders),
                         testing::FeederTestName);

}  // namespace
}  // namespace vellumtide
