// vellumtide-cli split and the files beside the source: parts of an earlier
// split are replaced, files no split wrote are never touched without
// --force, and a refused split changes nothing.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <map>

#include "base/path_rules.h"
#include "tests/support/run_process.h"
#include "tests/support/temp_dir.h"

namespace vellumtide {
namespace {

using nlohmann::json;
using testing::RunCli;
using testing::TempDir;
namespace fs = std::filesystem;

// Maps each top-level entry of `folder` to its bytes, read with ReadFileOrDie; equal snapshots
// before and after a command show it changed nothing in the folder.
std::map<std::string, std::string> Snapshot(const std::string& folder) {
  std::map<std::string, std::string> snapshot;
  for (const auto& entry : fs::directory_iterator(folder)) {
    snapshot[entry.path().filename().string()] = testing::ReadFileOrDie(entry.path().string());
  }
  return snapshot;
}

class CliPartsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string text;
    for (int i = 0; i < 30; ++i) text += "line " + std::to_string(i) + "\r\n";
    source_ = dir_.Write("斗罗大陆.txt", text);
  }
  std::string Part(int k) const { return PartPath(source_, k); }

  TempDir dir_;
  std::string source_;
};

// With 30 lines cut by 10, only parts 2 and 3 land on the sequels written here; part 100 is never
// a part, so it must not be named and must survive every run.
TEST_F(CliPartsTest, SequelsAreRefusedThenTakenOverWithForce) {
  dir_.Write("斗罗大陆2.txt", "sequel 2");
  dir_.Write("斗罗大陆3.txt", "sequel 3");
  dir_.Write("斗罗大陆100.txt", "sequel 100");
  const auto before = Snapshot(dir_.path());

  auto result = RunCli({"split", source_, "--lines", "10"});
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_EQ(result.out, "");
  EXPECT_NE(result.err.find("--force"), std::string::npos) << result.err;
  // Each taken path is expected on its own stderr line.
  EXPECT_NE(result.err.find(Part(2) + "\n"), std::string::npos) << result.err;
  EXPECT_NE(result.err.find(Part(3) + "\n"), std::string::npos) << result.err;
  EXPECT_EQ(result.err.find(Part(100)), std::string::npos) << result.err;
  EXPECT_EQ(Snapshot(dir_.path()), before);

  result = RunCli({"split", source_, "--lines", "10", "--json"});
  EXPECT_EQ(result.exit_code, 1);
  const json refused = json::parse(result.out);
  // The JSON lists the taken paths in part order.
  EXPECT_EQ(refused["taken"], (json{Part(2), Part(3)}));
  EXPECT_TRUE(refused.contains("refused"));
  EXPECT_EQ(Snapshot(dir_.path()), before);

  result = RunCli({"split", source_, "--lines", "10", "--force"});
  ASSERT_EQ(result.exit_code, 0) << result.err;
  EXPECT_NE(result.err.find(Part(2) + ": overwritten"), std::string::npos) << result.err;
  EXPECT_EQ(testing::ReadFileOrDie(Part(2)).substr(0, 9), "line 10\r\n");
  EXPECT_EQ(testing::ReadFileOrDie(Part(100)), "sequel 100");

  // The parts are now the split's own: the next split replaces them quietly.
  result = RunCli({"split", source_, "--lines", "30"});
  ASSERT_EQ(result.exit_code, 0) << result.err;
  EXPECT_EQ(result.err, "");
  // One part of 30 lines means part 2 of the forced split is removed, and without a message, since
  // stderr stays empty.
  EXPECT_FALSE(testing::FileExists(Part(2)));
  EXPECT_EQ(testing::ReadFileOrDie(Part(100)), "sequel 100");
}

// Each refusal after a split of three parts leaves the folder as it was.
TEST_F(CliPartsTest, RefusedSplitLeavesTheFolderAsItWas) {
  // A first split writes parts 1 to 3, so the later refusals meet earlier parts of their own.
  ASSERT_EQ(RunCli({"split", source_, "--lines", "10"}).exit_code, 0);
  dir_.Write("斗罗大陆30.txt", "user");
  const auto before = Snapshot(dir_.path());
  const std::vector<std::vector<std::string>> refusals = {
      {"--size", "0"}, {"--size", "1025"}, {"--lines", "31"}, {"--count", "0"}, {"--lines", "1"}};
  for (const auto& options : refusals) {
    std::vector<std::string> args = {"split", source_};
    args.insert(args.end(), options.begin(), options.end());
    const auto result = RunCli(args);
    // The streamed option names which refusal failed.
    EXPECT_EQ(result.exit_code, 1) << options[0] << " " << options[1];
    EXPECT_EQ(Snapshot(dir_.path()), before) << options[0] << " " << options[1];
  }
}

// A link in a part's place is the user's: refused, and with --force
// replaced by the part, never written through.
TEST_F(CliPartsTest, LinkInAPartsPlaceIsReplacedNotFollowed) {
  const std::string outside = dir_.Write("outside.txt", "keep");
  // Part 2's place holds a link to a file outside the split.
  fs::create_symlink(outside, Part(2));
  EXPECT_EQ(RunCli({"split", source_, "--lines", "10"}).exit_code, 1);
  const auto result = RunCli({"split", source_, "--lines", "10", "--force"});
  ASSERT_EQ(result.exit_code, 0) << result.err;
  EXPECT_FALSE(fs::is_symlink(Part(2)));
  EXPECT_EQ(testing::ReadFileOrDie(Part(2)).substr(0, 9), "line 10\r\n");
  EXPECT_EQ(testing::ReadFileOrDie(outside), "keep");
}

TEST(CliVersionTest, VersionAndUnknownCommand) {
  auto result = RunCli({"--version"});
  EXPECT_EQ(result.exit_code, 0);
  // rfind with position 0 only matches at the start, so this checks a prefix.
  EXPECT_EQ(result.out.rfind("vellumtide-cli ", 0), 0u) << result.out;
  result = RunCli({"bogus"});
  // Exit status 2 marks bad usage, apart from the 1 of a refused or failed command.
  EXPECT_EQ(result.exit_code, 2);
  EXPECT_NE(result.err.find("unknown command 'bogus'"), std::string::npos) << result.err;
}

}  // namespace
}  // namespace vellumtide
