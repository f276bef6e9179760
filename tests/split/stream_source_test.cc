// What only the file read as it goes can meet: a source that changes while
// it is split, a kernel that cannot copy between the two files, a pipe.
#include "split/stream_source.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/path_rules.h"
#include "tests/split/split_test_support.h"

namespace vellumtide {
namespace {

using testing::ByCount;
using testing::ByLines;
using testing::BySize;
using testing::TempDir;

// 400 lines of 98 bytes and CR LF: 40,000 bytes, 4 parts of 100 lines.
std::string Text() { return testing::CrLfText(400, 98); }

struct ChangeCase {
  const char* name;
  SplitSettings settings;
  // Reads before the one the change comes before: with a 4 KiB buffer, a
  // pass over the text takes 11 reads (the last finds the end).
  int reads_before;
  // Changes the file at `path`.
  std::function<void(const std::string& path)> change;
};

void PrintTo(const ChangeCase& change, std::ostream* os) { *os << change.name; }

void Truncate(const std::string& path) { ASSERT_EQ(::truncate(path.c_str(), 10000), 0); }

void Append(const std::string& path) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::write(fd, "more\r\n", 6), 6);
  ::close(fd);
}

// The same length, other bytes: the modification time tells. (A file
// system with a coarse clock may stamp the write with the time the file
// already has; it would stamp a later write later, as done here then.)
void Rewrite(const std::string& path) {
  const int fd = ::open(path.c_str(), O_WRONLY);
  ASSERT_GE(fd, 0);
  struct stat before, after;
  ASSERT_EQ(::fstat(fd, &before), 0);
  ASSERT_EQ(::pwrite(fd, "CHANGED", 7, 30000), 7);
  ASSERT_EQ(::fstat(fd, &after), 0);
  if (after.st_mtim.tv_sec == before.st_mtim.tv_sec && after.st_mtim.tv_nsec == before.st_mtim.tv_nsec) {
    const timespec later[2] = {{0, UTIME_OMIT}, {before.st_mtim.tv_sec + 1, before.st_mtim.tv_nsec}};
    ASSERT_EQ(::futimens(fd, later), 0);
  }
  ::close(fd);
}

const ChangeCase kChanges[] = {
    {"TruncatedMidway", ByLines(100), 5, Truncate},
    {"GrownMidway", ByLines(100), 5, Append},
    {"RewrittenMidway", ByLines(100), 5, Rewrite},
    {"GrownBeforeTheEndIsFound", ByLines(100), 10, Append},
    {"TruncatedBySize", BySize(1), 5, Truncate},
    // The count mode reads the file twice: the change comes between.
    {"TruncatedAfterCounting", ByCount(4), 11, Truncate},
    {"GrownAfterCounting", ByCount(4), 11, Append},
};

class SourceChangedTest : public ::testing::TestWithParam<ChangeCase> {
 protected:
  // Splits novel.txt through `feeder`, changing it before read number
  // reads_before + 1.
  SplitReport SplitWithChange(testing::Feeder feeder) {
    source_ = dir_.Write("novel.txt", Text());
    StreamOptions options = testing::StreamOptionsFor(feeder);
    options.buffer_size = 4096;
    int reads = 0;
    options.before_read = [&](std::uint64_t) {
      if (reads++ == GetParam().reads_before) GetParam().change(source_);
    };
    StreamSource stream(std::move(options));
    EXPECT_TRUE(stream.Open(source_).ok());
    EXPECT_TRUE((NeedsLineCount(GetParam().settings) ? stream.CountLines() : stream.Probe()).ok());
    return SplitEngine::Split(stream, GetParam().settings);
  }

  // Checks that the split failed for the change, that the parts it reports
  // are complete on disk and that no other part is there.
  void ExpectChangedAndOnlyCompleteParts(const SplitReport& report) {
    EXPECT_EQ(report.outcome, SplitOutcome::kSourceChanged);
    EXPECT_EQ(report.completed_runs, 0);
    EXPECT_EQ(report.failure.code(), StatusCode::kCorruption);
    EXPECT_EQ(report.failure.path(), source_);
    // The parts written are the text's first lines, as they were.
    std::string joined;
    for (const WrittenPart& part : report.parts) {
      const std::string bytes = testing::ReadFileOrDie(part.path);
      EXPECT_EQ(bytes.size(), part.bytes) << part.path;
      joined += bytes;
    }
    EXPECT_TRUE(Text().starts_with(joined));
    EXPECT_FALSE(testing::FileExists(PartPath(source_, static_cast<std::int32_t>(report.parts.size()) + 1)))
        << "the part being written when the change was seen is removed";
  }

  TempDir dir_;
  std::string source_;
};

TEST_P(SourceChangedTest, FailsAndRemovesThePartBeingWritten) {
  for (const testing::Feeder feeder : {testing::Feeder::kStream, testing::Feeder::kStreamReadWrite,
                                       testing::Feeder::kStreamOneThread, testing::Feeder::kStreamOneThreadReadWrite}) {
    SCOPED_TRACE(testing::FeederName(feeder));
    ExpectChangedAndOnlyCompleteParts(SplitWithChange(feeder));
  }
}

INSTANTIATE_TEST_SUITE_P(Changes, SourceChangedTest, ::testing::ValuesIn(kChanges),
                         [](const auto& info) { return std::string(info.param.name); });

// The file's bytes stay readable through the open file: a source removed or
// renamed while it is split is split whole.
TEST(StreamSourceTest, SourceRemovedWhileSplitIsSplitWhole) {
  TempDir dir;
  const std::string source = dir.Write("novel.txt", Text());
  StreamOptions options;
  options.buffer_size = 4096;
  bool removed = false;
  options.before_read = [&](std::uint64_t position) {
    if (position > 8000 && !removed) {
      removed = true;
      ASSERT_EQ(::unlink(source.c_str()), 0);
    }
  };
  StreamSource stream(std::move(options));
  ASSERT_TRUE(stream.Open(source).ok());
  ASSERT_TRUE(stream.CountLines().ok());
  const SplitReport report = SplitEngine::Split(stream, ByLines(100));
  ASSERT_TRUE(report.ok()) << report.failure.message();
  EXPECT_TRUE(removed);
  ASSERT_EQ(report.parts.size(), 4u);
  EXPECT_TRUE(testing::ReadFileOrDie(report.parts[3].path) == testing::CrLfText(100, 98));
}

// A source on another file system than its parts (through a link beside
// them): the kernel cannot copy between the two, and reads and writes do.
TEST(StreamSourceTest, CopiesBetweenFileSystemsByReadAndWrite) {
  TempDir dir;
  struct stat here, shm;
  if (::stat("/dev/shm", &shm) != 0 || ::stat(dir.path().c_str(), &here) != 0 || shm.st_dev == here.st_dev) {
    GTEST_SKIP() << "no second file system at /dev/shm";
  }
  char name[] = "/dev/shm/vellumtide-XXXXXX";
  const int fd = ::mkstemp(name);
  ASSERT_GE(fd, 0);
  // Long runs of CR LF lines: copied inside the kernel where it can.
  const std::string text = testing::CrLfText(3000, 98);
  ASSERT_EQ(::write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
  ::close(fd);
  const std::string source = dir.File("novel.txt");
  ASSERT_EQ(::symlink(name, source.c_str()), 0);

  StreamSource stream;
  ASSERT_TRUE(stream.Open(source).ok());
  const SplitReport report = SplitEngine::Split(stream, BySize(100));
  ::unlink(name);
  ASSERT_TRUE(report.ok()) << report.failure.message();
  std::string joined;
  for (const WrittenPart& part : report.parts) joined += testing::ReadFileOrDie(part.path);
  EXPECT_TRUE(joined == text);
  EXPECT_FALSE(stream.kernel_copy()) << "the kernel copied across file systems";
}

// A pipe gives its bytes once: probing it reads nothing, counting it reads
// it once; it is not a regular file, so it is never split as it streams.
TEST(StreamSourceTest, PipeIsReadOnce) {
  TempDir dir;
  const std::string fifo = dir.File("novel.txt");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  StreamSource stream;
  ASSERT_TRUE(stream.Open(fifo).ok());
  EXPECT_FALSE(stream.regular_file());
  ASSERT_TRUE(stream.Probe().ok());
  const int writer = ::open(fifo.c_str(), O_WRONLY);
  ASSERT_GE(writer, 0);
  ASSERT_EQ(::write(writer, "a\r\nb\nc", 6), 6);
  ::close(writer);
  ASSERT_TRUE(stream.CountLines().ok());
  EXPECT_EQ(stream.line_count(), 3);
  EXPECT_EQ(stream.size_kb(), 0);
  EXPECT_EQ(stream.min_parts(), 1);
}

TEST(StreamSourceTest, OpenFailsForMissingFileAndFolder) {
  TempDir dir;
  StreamSource stream;
  EXPECT_EQ(stream.Open(dir.File("missing.txt")).code(), StatusCode::kNotFound);
  EXPECT_EQ(stream.Open(dir.path()).code(), StatusCode::kInvalidArgument);
}

}  // namespace
}  // namespace vellumtide
