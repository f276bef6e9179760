// Sources that cannot be read: what the user is told by split and convert,
// that nothing on disk changes (old parts and an earlier .kyd stay), and
// that a source deleted while or after it is read never yields a partial
// text.
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "base/path_rules.h"
#include "kyd/kyd_reader.h"
#include "kyd/kyd_writer.h"
#include "split/source_document.h"
#include "split/split_engine.h"
#include "tests/faults/fault_support.h"
#include "tests/support/run_process.h"
#include "tests/support/temp_dir.h"

namespace vellumtide {
namespace {

using testing::RunCli;
using testing::TempDir;

struct SourceFault {
  const char* name;
  // Makes the faulty source in `dir` and returns its path.
  std::function<std::string(const TempDir& dir)> arrange;
  bool opens;             // the file opens but its bytes cannot be read
  StatusCode code;
  const char* reason;     // the system's reason, as convert reports it
  bool stops_root;        // the fault holds for root too
};

std::string Missing(const TempDir& dir) { return dir.File("novel.txt"); }

std::string Folder(const TempDir& dir) {
  const std::string path = dir.File("novel.txt");
  ::mkdir(path.c_str(), 0700);
  return path;
}

std::string NoPermission(const TempDir& dir) {
  const std::string path = dir.Write("novel.txt", "text\r\n");
  ::chmod(path.c_str(), 0);
  return path;
}

// Opens, but every read fails with EIO (offset 0 of the process's own
// memory is never mapped).
std::string ReadFails(const TempDir&) { return "/proc/self/mem"; }

void PrintTo(const SourceFault& fault, std::ostream* os) { *os << fault.name; }

const SourceFault kSourceFaults[] = {
    {"Missing", Missing, false, StatusCode::kNotFound, "No such file or directory", true},
    {"FolderInItsPlace", Folder, false, StatusCode::kInvalidArgument, "Is a directory", true},
    {"NoPermission", NoPermission, false, StatusCode::kPermission, "Permission denied", false},
    {"ReadFails", ReadFails, true, StatusCode::kIoError, "Input/output error", true},
};

class SourceFaultTest : public ::testing::TestWithParam<SourceFault> {
 protected:
  void SetUp() override {
    if (!GetParam().stops_root && testing::RunningAsRoot()) GTEST_SKIP() << "permission bits do not stop root";
    // Files an earlier split and conversion left: a failed load must keep them.
    dir_.Write("novel1.txt", "old part\r\n");
    dir_.Write("novel.kyd", "an earlier e-book");
    source_ = GetParam().arrange(dir_);
    before_ = testing::Snapshot(dir_.path());
  }

  TempDir dir_;
  std::string source_;
  testing::FolderSnapshot before_;
};

TEST_P(SourceFaultTest, SplitSaysErrorFileAndChangesNothing) {
  const auto result = RunCli({"split", source_, "--lines", "1"});
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_EQ(result.out, "");
  // "error file!" first, then the file and the system's reason.
  EXPECT_EQ(result.err, "error file! " + source_ + ": " + GetParam().reason + "\n");
  EXPECT_EQ(testing::Snapshot(dir_.path()), before_);
}

TEST_P(SourceFaultTest, ConvertSaysCreationFailedAndChangesNothing) {
  const auto result = RunCli({"convert", source_});
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err, "创建失败! " + source_ + " (cannot read " + source_ + ": " + GetParam().reason + ")\n");
  EXPECT_EQ(testing::Snapshot(dir_.path()), before_);
}

// A source that cannot be opened leaves the document as it was but for its
// path and name; one that opens but cannot be read takes the new measures
// and keeps the lines. Either way the next load works.
TEST_P(SourceFaultTest, DocumentKeepsItsLinesAndLoadsAgain) {
  const std::string good = dir_.Write("good.txt", std::string(2000, 'x') + "\r\ntwo\r\n");
  SourceDocument doc;
  ASSERT_TRUE(doc.Load(good, "good.txt").ok());
  ASSERT_EQ(doc.size_kb(), 1);
  const Status status = doc.Load(source_, "novel.txt");
  EXPECT_EQ(status.code(), GetParam().code);
  EXPECT_EQ(status.message(), source_ + ": " + GetParam().reason);
  EXPECT_EQ(doc.opened(), GetParam().opens);
  EXPECT_EQ(doc.size_kb(), GetParam().opens ? 0 : 1);  // the unreadable source measures 0 bytes
  EXPECT_EQ(doc.min_parts(), 1);
  EXPECT_EQ(doc.line_count(), 2);
  EXPECT_EQ(doc.line(1), "two");
  EXPECT_EQ(doc.path(), source_);  // the path is taken before anything opens
  EXPECT_EQ(doc.file_name(), "novel.txt");
  ASSERT_TRUE(doc.Load(good, "good.txt").ok());
  EXPECT_EQ(doc.line_count(), 2);
  EXPECT_EQ(doc.size_kb(), 1);
}

TEST_P(SourceFaultTest, KydWriterFailsAndConvertsTheNextFile) {
  const RareCharMap map;
  KydBatchWriter writer(map, ScrambleClock::Fixed(1000000000));
  const KydWriteResult failed = writer.Write(source_);
  EXPECT_FALSE(failed.ok());
  EXPECT_EQ(failed.failure, KydFailure::kCannotRead);
  EXPECT_EQ(failed.status.code(), GetParam().code);
  EXPECT_EQ(failed.status.message(), source_ + ": " + GetParam().reason);
  EXPECT_EQ(testing::Snapshot(dir_.path()), before_);

  const std::string good = dir_.Write("good.txt", "$one\r\ntwo\r\n");
  ASSERT_TRUE(writer.Write(good).ok());
  KydFile file;
  ASSERT_TRUE(ReadKydFile(dir_.File("good.kyd"), &file).ok());
  EXPECT_EQ(file.content(), "one\rtwo");
}

INSTANTIATE_TEST_SUITE_P(Faults, SourceFaultTest, ::testing::ValuesIn(kSourceFaults),
                         [](const auto& info) { return std::string(info.param.name); });

// The source is deleted while a load runs, at a different moment each
// round. The file is opened once, so a load sees either no file or all of
// it: never a measured file without text, never part of the lines.
void DeleteWhileReading(const std::function<void(const std::string& path, const std::string& text)>& read) {
  TempDir dir;
  const std::string text = testing::CrLfLines(4000, 30);
  for (int round = 0; round < 100; ++round) {
    const std::string path = dir.Write("novel.txt", text);
    std::atomic<bool> go{false};
    std::thread remover([&] {
      while (!go.load()) {
      }
      for (int spin = 0; spin < round * 200; ++spin) {
        std::atomic_signal_fence(std::memory_order_seq_cst);  // keeps the loop
      }
      ::unlink(path.c_str());
    });
    go.store(true);
    read(path, text);
    remover.join();
  }
}

TEST(SourceDeletedTest, WhileTheDocumentLoads) {
  DeleteWhileReading([](const std::string& path, const std::string& text) {
    SourceDocument doc;
    const Status status = doc.Load(path, "novel.txt");
    if (status.ok()) {
      EXPECT_EQ(doc.line_count(), 4000);
      EXPECT_EQ(doc.text(), text);
      EXPECT_EQ(doc.size_kb(), static_cast<std::int32_t>(text.size() >> 10));
    } else {
      EXPECT_EQ(status.code(), StatusCode::kNotFound);
      EXPECT_FALSE(doc.opened());
    }
  });
}

TEST(SourceDeletedTest, WhileTheKydWriterReads) {
  const RareCharMap map;
  DeleteWhileReading([&map](const std::string& path, const std::string&) {
    const std::string output = PathBase(path) + ".kyd";
    ::unlink(output.c_str());
    const KydWriteResult result = KydWriter(path, map, ScrambleClock::Fixed(1000000000));
    if (result.ok()) {
      KydFile file;
      ASSERT_TRUE(ReadKydFile(output, &file).ok());
      EXPECT_EQ(file.content().size(), 4000u * 31 - 1);  // every line, CR between
    } else {
      EXPECT_EQ(result.failure, KydFailure::kCannotRead);
      EXPECT_EQ(result.status.message(), path + ": No such file or directory");
      EXPECT_FALSE(testing::FileExists(output));
    }
  });
}

// Deleted after the load, before the cut: the parts come from the lines in
// memory, complete.
TEST(SourceDeletedTest, AfterLoadingTheSplitStillWritesEveryPart) {
  TempDir dir;
  const std::string source = dir.Write("novel.txt", testing::CrLfLines(30, 8));
  SourceDocument doc;
  ASSERT_TRUE(doc.Load(source, "novel.txt").ok());
  ASSERT_EQ(::unlink(source.c_str()), 0);

  SplitSettings settings;
  settings.lines_off = false;
  settings.lines_per_part = 10;
  const SplitReport report = SplitEngine::Split(doc, settings);
  EXPECT_TRUE(report.ok());
  EXPECT_EQ(report.completed_runs, 1);
  EXPECT_EQ(report.parts.size(), 3u);
  for (int k = 1; k <= 3; ++k) {
    EXPECT_EQ(testing::ReadFileOrDie(PartPath(source, k)), testing::CrLfLines(10, 8));
  }
}

}  // namespace
}  // namespace vellumtide
