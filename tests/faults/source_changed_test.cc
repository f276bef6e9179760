// A source that changes while vellumtide-cli splits it, through the real
// program: once the split has begun (its first part is there), lines are
// appended to the source all along. The user is told which file changed,
// the exit status says failure, and only complete parts are left.
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/faults/fault_support.h"
#include "tests/support/run_process.h"
#include "tests/support/temp_dir.h"

namespace vellumtide {
namespace {

using testing::FileExists;
using testing::ReadFileOrDie;
using testing::TempDir;

// Once the file `begun` is there, appends a line to the file at `path`,
// again and again, while it lives.
class Appender {
 public:
  Appender(const std::string& path, const std::string& begun)
      : fd_(::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC)) {
    thread_ = std::thread([this, begun] {
      while (!stop_.load() && !FileExists(begun)) {
      }
      while (!stop_.load()) {
        if (::write(fd_, "appended\r\n", 10) != 10) break;
      }
    });
  }
  ~Appender() {
    stop_.store(true);
    thread_.join();
    ::close(fd_);
  }

 private:
  int fd_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

TEST(SourceChangedTest, SplitSaysTheFileChangedAndKeepsOnlyCompleteParts) {
  TempDir dir;
  // 16,000,000 bytes: long enough to be read while lines are appended.
  const std::string text = testing::CrLfLines(160000, 98);
  const std::string source = dir.Write("novel.txt", text);
  testing::ProcessResult result;
  {
    Appender appender(source, dir.File("novel1.txt"));
    result = testing::RunCli({"split", source, "--json"});
  }
  const std::string message = source + ": the file changed while it was being split";
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_EQ(result.err, message + "\n");
  EXPECT_EQ(nlohmann::json::parse(result.out),
            (nlohmann::json{{"source", source},
                            {"failed", message},
                            {"error", {{"code", "corrupt"}, {"message", message}, {"path", source}}}}));

  // Parts 1 to n are whole lines of the text, one after the other.
  std::string joined;
  int parts = 0;
  for (; FileExists(dir.File("novel" + std::to_string(parts + 1) + ".txt")); ++parts) {
    const std::string part = ReadFileOrDie(dir.File("novel" + std::to_string(parts + 1) + ".txt"));
    EXPECT_TRUE(part.ends_with("\r\n")) << "part " << parts + 1;
    joined += part;
  }
  EXPECT_LT(joined.size(), text.size()) << "the last part is removed";
  EXPECT_TRUE(text.starts_with(joined));
  EXPECT_EQ(testing::Leftovers(dir.path()), "");
}

}  // namespace
}  // namespace vellumtide
