// A file size limit set by the user's shell (ulimit -f), with SIGXFSZ left
// at its default: the programs must fail the write and clean up, not be
// killed mid-write leaving a cut-off part or a temporary file.
#include <sys/resource.h>

#include <gtest/gtest.h>

#include "tests/faults/fault_support.h"
#include "tests/support/run_process.h"
#include "tests/support/temp_dir.h"

namespace vellumtide {
namespace {

// The limit alone, as `ulimit -f` gives it; the signal is not touched.
class ShellFileSizeLimit {
 public:
  explicit ShellFileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &saved_);
    rlimit limit = saved_;
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~ShellFileSizeLimit() { ::setrlimit(RLIMIT_FSIZE, &saved_); }

 private:
  rlimit saved_{};
};

TEST(ShellFileSizeLimitTest, ProgramsFailCleanly) {
  testing::TempDir dir;
  const std::string input = dir.Write("book.txt", testing::CrLfLines(2000, 60));
  testing::ProcessResult split, convert;
  {
    ShellFileSizeLimit limit(16 * 1024);
    split = testing::RunCli({"split", input, "--lines", "1000"});
    convert = testing::RunCli({"convert", input});
  }
  EXPECT_EQ(split.exit_code, 1) << split.err;
  EXPECT_NE(split.err.find("book1.txt"), std::string::npos) << split.err;
  EXPECT_EQ(convert.exit_code, 1) << convert.err;
  EXPECT_NE(convert.err.find("创建失败!"), std::string::npos) << convert.err;
  EXPECT_FALSE(testing::FileExists(dir.File("book1.txt")));
  EXPECT_FALSE(testing::FileExists(dir.File("book.kyd")));
  EXPECT_EQ(testing::Leftovers(dir.path()), "");
}

}  // namespace
}  // namespace vellumtide
