// Split parts that cannot be created or written, through the real
// vellumtide-cli: the user is told which part failed and why, the exit
// status says failure, "切分完成!" is not shown, the parts before it stay
// complete, no incomplete part is left, and the next split works.
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "base/path_rules.h"
#include "tests/faults/fault_support.h"
#include "tests/support/run_process.h"
#include "tests/support/temp_dir.h"

namespace vellumtide {
namespace {

constexpr char kMsgPartCreateFailed[] = "无法创建分割文件: ";
constexpr char kMsgPartWriteFailed[] = "写入分割文件失败: ";
constexpr char kMsgSplitComplete[] = "切分完成!";

using testing::CrLfLines;
using testing::FileExists;
using testing::ReadFileOrDie;
using testing::RunCli;
using testing::TempDir;

std::string PartName(int k) { return PartPath("novel.txt", k); }

struct PartFault {
  const char* name;
  std::string text;       // the source
  int lines_per_part;
  int failing_part;
  const char* message;    // kMsgPartCreateFailed or kMsgPartWriteFailed
  const char* reason;     // the system's reason after the part's path
  bool stops_root;
  rlim_t size_limit;      // 0: none
  bool needs_dev_full;
  // Makes the fault; undoes it.
  std::function<void(const TempDir& dir)> arrange;
  std::function<void(const TempDir& dir)> clear;
};

void Nothing(const TempDir&) {}

void PrintTo(const PartFault& fault, std::ostream* os) { *os << fault.name; }

const PartFault kPartFaults[] = {
    {"FolderInPlaceOfPart2", CrLfLines(30, 8), 10, 2, kMsgPartCreateFailed, "Is a directory", true, 0, false,
     [](const TempDir& d) {
       ::mkdir(d.File(PartName(2)).c_str(), 0700);
       d.Write(PartName(2) + "/keep.txt", "the user's file");
     },
     [](const TempDir& d) {
       ::unlink(d.File(PartName(2) + "/keep.txt").c_str());
       ::rmdir(d.File(PartName(2)).c_str());
     }},
    {"ReadOnlyFolder", CrLfLines(30, 8), 10, 1, kMsgPartCreateFailed, "Permission denied", false, 0, false,
     [](const TempDir& d) { ::chmod(d.path().c_str(), 0500); },
     [](const TempDir& d) { ::chmod(d.path().c_str(), 0700); }},
    // Part 2 holds a line larger than the limit; parts 1 and 3 would fit.
    {"FileSizeLimitInPart2", CrLfLines(10, 8) + CrLfLines(1, 6000) + CrLfLines(19, 8), 10, 2,
     kMsgPartWriteFailed, "File too large", true, 4096, false, Nothing, Nothing},
};

class PartFaultTest : public ::testing::TestWithParam<PartFault> {
 protected:
  void SetUp() override {
    if (!GetParam().stops_root && testing::RunningAsRoot()) GTEST_SKIP() << "permission bits do not stop root";
    struct stat device;
    if (GetParam().needs_dev_full && !(::stat("/dev/full", &device) == 0 && S_ISCHR(device.st_mode))) {
      GTEST_SKIP() << "no /dev/full";
    }
    source_ = dir_.Write("novel.txt", GetParam().text);
  }

  testing::ProcessResult Split() {
    // --force: the folder in a part's place is given up, so that creating the part is tried.
    const std::vector<std::string> args = {"split", source_, "--force", "--lines",
                                           std::to_string(GetParam().lines_per_part)};
    std::optional<testing::FileSizeLimit> limit;
    if (GetParam().size_limit > 0) limit.emplace(GetParam().size_limit);
    return RunCli(args);
  }

  TempDir dir_;
  std::string source_;
};

TEST_P(PartFaultTest, StopsAtThePartAndSaysWhy) {
  const PartFault& fault = GetParam();
  fault.arrange(dir_);
  const testing::ProcessResult result = Split();
  const testing::FolderSnapshot after = testing::Snapshot(dir_.path());
  fault.clear(dir_);

  EXPECT_EQ(result.exit_code, 1);
  EXPECT_EQ(result.out, "");  // no "切分完成!", no list of parts
  EXPECT_EQ(result.err,
            std::string(fault.message) + dir_.File(PartName(fault.failing_part)) + ": " + fault.reason + "\n");
  EXPECT_EQ(after.at("novel.txt"), fault.text);
  for (int k = 1; k < fault.failing_part; ++k) {
    EXPECT_EQ(after.at(PartName(k)), CrLfLines(fault.lines_per_part, 8)) << "part " << k;
  }
  EXPECT_EQ(after.count(PartName(fault.failing_part + 1)), 0u);
  if (fault.message == std::string(kMsgPartWriteFailed)) {
    // The incomplete part is gone (for /dev/full: the link, not the device).
    EXPECT_EQ(after.count(PartName(fault.failing_part)), 0u);
  }
}

TEST_P(PartFaultTest, NextSplitWorksOnceTheFaultIsGone) {
  const PartFault& fault = GetParam();
  fault.arrange(dir_);
  ASSERT_EQ(Split().exit_code, 1);
  fault.clear(dir_);

  const testing::ProcessResult result = RunCli({"split", source_, "--lines", std::to_string(fault.lines_per_part)});
  EXPECT_EQ(result.exit_code, 0) << result.err;
  EXPECT_EQ(result.out.rfind(std::string(kMsgSplitComplete) + "\n", 0), 0u) << result.out;
  std::string joined;
  for (int k = 1; FileExists(dir_.File(PartName(k))); ++k) joined += ReadFileOrDie(dir_.File(PartName(k)));
  EXPECT_EQ(joined, fault.text);
}

INSTANTIATE_TEST_SUITE_P(Faults, PartFaultTest, ::testing::ValuesIn(kPartFaults),
                         [](const auto& info) { return std::string(info.param.name); });

// Root bypasses permission bits, but not a file system that refuses new
// files: the parts of a source there cannot be created, as in a read-only
// folder.
TEST(UnwritableFolderTest, PartsCannotBeCreatedEvenByRoot) {
  const std::string source = testing::FileInUnwritableFolder();
  if (source.empty()) GTEST_SKIP() << "no folder that refuses new files on this system";
  const testing::ProcessResult result = RunCli({"split", source});
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err.rfind(std::string(kMsgPartCreateFailed) + PartPath(source, 1) + ": ", 0), 0u) << result.err;
  EXPECT_FALSE(FileExists(PartPath(source, 1)));
}

}  // namespace
}  // namespace vellumtide
