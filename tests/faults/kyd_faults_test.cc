// .kyd conversions that cannot write their output, through the real
// vellumtide-cli and the batch writer the desktop program uses: the user
// sees "创建失败!" with the reason and exit status 1, nothing in the folder
// changes (an earlier .kyd stays as it was), no temporary file or plain
// layout is left, and conversion works again once the fault is gone.
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "kyd/kyd_reader.h"
#include "kyd/kyd_writer.h"
#include "tests/faults/fault_support.h"
#include "tests/support/run_process.h"
#include "tests/support/temp_dir.h"

namespace vellumtide {
namespace {

using testing::FileExists;
using testing::RunCli;
using testing::TempDir;

const std::vector<std::pair<std::string, std::string>> kEpoch = {{"SOURCE_DATE_EPOCH", "1000000000"}};

// A text of about 64 KiB with 100 chapters, and the content it converts to.
struct Book {
  std::string text;
  std::string content;
};

Book MakeBook() {
  Book book;
  for (int i = 0; i < 100; ++i) {
    const std::string title = "chapter " + std::to_string(i);
    book.text += "$" + title + "\r\n";
    book.content += (i > 0 ? "\r" : "") + title;
    for (int line = 0; line < 10; ++line) {
      book.text += std::string(60, 'a' + line) + "\r\n";
      book.content += "\r" + std::string(60, 'a' + line);
    }
  }
  return book;
}

struct KydFault {
  const char* name;
  const char* input;   // the text file converted
  const char* reason;  // after "cannot write <output>: "
  bool stops_root;
  rlim_t size_limit;   // 0: none
  bool others_writable;  // other files can be written beside it meanwhile
  std::function<void(const TempDir& dir)> arrange;
  std::function<void(const TempDir& dir)> clear;
};

void Nothing(const TempDir&) {}

void PrintTo(const KydFault& fault, std::ostream* os) { *os << fault.name; }

const KydFault kKydFaults[] = {
    {"OutputNameTakenByAFolder", "book.txt", "Is a directory", true, 0, true,
     [](const TempDir& d) {
       ::unlink(d.File("book.kyd").c_str());
       ::mkdir(d.File("book.kyd").c_str(), 0700);
       d.Write("book.kyd/keep.txt", "the user's file");
     },
     [](const TempDir& d) {
       ::unlink(d.File("book.kyd/keep.txt").c_str());
       ::rmdir(d.File("book.kyd").c_str());
     }},
    {"FileSizeLimit", "book.txt", "File too large", true, 16 * 1024, true, Nothing, Nothing},
    {"ReadOnlyFolder", "book.txt", "Permission denied", false, 0, false,
     [](const TempDir& d) { ::chmod(d.path().c_str(), 0500); },
     [](const TempDir& d) { ::chmod(d.path().c_str(), 0700); }},
    // The one case where the input is the output: it must survive too.
    {"InputNamedKydWithFileSizeLimit", "book.kyd", "File too large", true, 16 * 1024, true,
     [](const TempDir& d) { d.Write("book.kyd", MakeBook().text); }, Nothing},
};

class KydFaultTest : public ::testing::TestWithParam<KydFault> {
 protected:
  void SetUp() override {
    if (!GetParam().stops_root && testing::RunningAsRoot()) GTEST_SKIP() << "permission bits do not stop root";
    // An earlier conversion left book.kyd; then the text grew.
    dir_.Write("book.txt", "$an earlier version\r\nshort\r\n");
    ASSERT_EQ(RunCli({"convert", dir_.File("book.txt")}, kEpoch).exit_code, 0);
    dir_.Write("book.txt", book_.text);
    input_ = dir_.File(GetParam().input);
    output_ = dir_.File("book.kyd");
  }

  testing::ProcessResult Convert(const std::vector<std::string>& files) {
    std::vector<std::string> args = {"convert"};
    args.insert(args.end(), files.begin(), files.end());
    std::optional<testing::FileSizeLimit> limit;
    if (GetParam().size_limit > 0) limit.emplace(GetParam().size_limit);
    return RunCli(args, kEpoch);
  }

  const Book book_ = MakeBook();
  TempDir dir_;
  std::string input_;
  std::string output_;
};

TEST_P(KydFaultTest, SaysCreationFailedAndChangesNothing) {
  GetParam().arrange(dir_);
  const testing::FolderSnapshot before = testing::Snapshot(dir_.path());
  const testing::ProcessResult result = Convert({input_});
  const testing::FolderSnapshot after = testing::Snapshot(dir_.path());
  const std::string leftovers = testing::Leftovers(dir_.path());
  GetParam().clear(dir_);

  EXPECT_EQ(result.exit_code, 1);
  EXPECT_EQ(result.out, "");  // no output path, no "转换成功!"
  EXPECT_EQ(result.err, "创建失败! " + input_ + " (cannot write " + output_ + ": " + GetParam().reason + ")\n");
  EXPECT_EQ(after, before);
  EXPECT_EQ(leftovers, "");
}

TEST_P(KydFaultTest, ConvertsOnceTheFaultIsGone) {
  GetParam().arrange(dir_);
  ASSERT_EQ(Convert({input_}).exit_code, 1);
  GetParam().clear(dir_);

  const testing::ProcessResult result = RunCli({"convert", input_}, kEpoch);
  ASSERT_EQ(result.exit_code, 0) << result.err;
  EXPECT_EQ(result.out, output_ + "\n转换成功!\n");
  KydFile file;
  ASSERT_TRUE(ReadKydFile(output_, &file).ok());
  EXPECT_EQ(file.content(), book_.content);
  EXPECT_EQ(file.layout.chapters.size(), 100u);
  EXPECT_EQ(testing::Leftovers(dir_.path()), "");
}

// One failure does not stop the files after it.
TEST_P(KydFaultTest, ConvertGoesOnWithTheNextFile) {
  if (!GetParam().others_writable) GTEST_SKIP() << "nothing can be written beside it";
  const std::string small = dir_.Write("small.txt", "$one\r\ntwo\r\n");
  GetParam().arrange(dir_);
  const testing::ProcessResult result = Convert({input_, small});
  GetParam().clear(dir_);

  EXPECT_EQ(result.exit_code, 1);
  EXPECT_EQ(result.out, dir_.File("small.kyd") + "\n转换成功!\n");
  EXPECT_EQ(result.err.rfind("创建失败! " + input_ + " (cannot write ", 0), 0u) << result.err;
  KydFile file;
  ASSERT_TRUE(ReadKydFile(dir_.File("small.kyd"), &file).ok());
  EXPECT_EQ(file.content(), "one\rtwo");
  EXPECT_EQ(testing::Leftovers(dir_.path()), "");
}

INSTANTIATE_TEST_SUITE_P(Faults, KydFaultTest, ::testing::ValuesIn(kKydFaults),
                         [](const auto& info) { return std::string(info.param.name); });

// The desktop program converts with one batch writer for all files: after a
// failed write it converts the same file correctly.
TEST(KydBatchFaultTest, WriterWorksAfterAFailedWrite) {
  TempDir dir;
  const Book book = MakeBook();
  const std::string input = dir.Write("book.txt", book.text);
  const RareCharMap map;
  KydBatchWriter writer(map, ScrambleClock::Fixed(1000000000));
  {
    testing::FileSizeLimit limit(16 * 1024);
    const KydWriteResult failed = writer.Write(input);
    EXPECT_EQ(failed.failure, KydFailure::kCannotWrite);
    EXPECT_EQ(failed.status.code(), StatusCode::kNoSpace);
    EXPECT_EQ(failed.status.message(), dir.File("book.kyd") + ": File too large");
  }
  EXPECT_EQ(dir.List(), std::vector<std::string>{"book.txt"});

  ASSERT_TRUE(writer.Write(input).ok());
  KydFile file;
  ASSERT_TRUE(ReadKydFile(dir.File("book.kyd"), &file).ok());
  EXPECT_EQ(file.content(), book.content);
  EXPECT_EQ(file.time, 1000000000u);
}

// Root bypasses permission bits, but not a file system that refuses new
// files: the .kyd of a text there cannot be written, as in a read-only
// folder.
TEST(KydUnwritableFolderTest, CreationFailsEvenForRoot) {
  const std::string input = testing::FileInUnwritableFolder();
  if (input.empty()) GTEST_SKIP() << "no folder that refuses new files on this system";
  const testing::ProcessResult result = RunCli({"convert", input}, kEpoch);
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err.rfind("创建失败! " + input + " (cannot write " + input + ".kyd: ", 0), 0u) << result.err;
  EXPECT_FALSE(FileExists(input + ".kyd"));
}

}  // namespace
}  // namespace vellumtide
