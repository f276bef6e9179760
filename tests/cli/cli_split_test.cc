// vellumtide-cli info and split, run as a user would run them.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <thread>

#include "base/path_rules.h"
#include "tests/support/run_process.h"
#include "tests/support/temp_dir.h"

namespace vellumtide {
namespace {

using nlohmann::json;
using testing::RunCli;
using testing::TempDir;

// The lost object expected in the JSON output when every count is zero and no example is given;
// info and split both carry it.
const json kNothingLost = {{"not_in_gbk", 0}, {"invalid", 0}, {"blanked", 0}, {"examples", json::array()}};

class CliSplitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string text;
    // Thirty LF lines, 230 bytes in all: ten of 7 bytes and twenty of 8.
    for (int i = 0; i < 30; ++i) text += "line " + std::to_string(i) + "\n";
    source_ = dir_.Write("小说.txt", text);
  }
  std::string Part(int k) const { return PartPath(source_, k); }

  TempDir dir_;
  std::string source_;
};

TEST_F(CliSplitTest, InfoPrintsMeasuresWithPageLabels) {
  const auto result = RunCli({"info", source_});
  ASSERT_EQ(result.exit_code, 0) << result.err;
  // The 230 bytes show as 0 KB, and this plain ASCII text is reported as GBK with no chapter rule.
  EXPECT_EQ(result.out, "文件名称：小说.txt\n文件路径：" + source_ +
                            "\n文件大小：0 KB\n文件总行数：30 行\n最少分割文件数：1 个\n"
                            "文件编码：GBK\n换行符：LF\n章节规则：无\n章节数：0 章\n");
}

TEST_F(CliSplitTest, InfoJson) {
  // The JSON form gives the same measures with lowercase encoding and line-end names and the
  // chapters as a list.
  const auto result = RunCli({"info", source_, "--json"});
  ASSERT_EQ(result.exit_code, 0) << result.err;
  const json doc = json::parse(result.out);
  EXPECT_EQ(doc, (json{{"file_name", "小说.txt"},
                       {"path", source_},
                       {"size_kb", 0},
                       {"line_count", 30},
                       {"min_parts", 1},
                       {"encoding", "gbk"},
                       {"simplified", false},
                       {"line_ends", "lf"},
                       {"chapter_rule", "none"},
                       {"chapters", json::array()},
                       {"lost", kNothingLost}}));
}

TEST_F(CliSplitTest, SplitPrintsCompletionThenParts) {
  const auto result = RunCli({"split", source_, "--lines", "10"});
  ASSERT_EQ(result.exit_code, 0) << result.err;
  EXPECT_EQ(result.out, "切分完成!\n" + Part(1) + "\n" + Part(2) + "\n" + Part(3) + "\n");
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(testing::ReadFileOrDie(Part(3)).substr(0, 9), "line 20\r\n");
}

TEST_F(CliSplitTest, SplitWithoutModeUsesSizeThousand) {
  const auto result = RunCli({"split", source_, "--json"});
  ASSERT_EQ(result.exit_code, 0) << result.err;
  // Without a mode the 230-byte file fits in one part, with no warnings.
  EXPECT_EQ(json::parse(result.out), (json{{"source", source_},
                                            {"parts", {Part(1)}},
                                            {"part_count", 1},
                                            {"message", "切分完成!"},
                                            {"warnings", json::array()},
                                            {"encoding", "gbk"},
                                            {"simplified", false},
                                            {"lost", kNothingLost}}));
}

TEST_F(CliSplitTest, RefusedSplitJsonAndExitStatus) {
  // 31 lines exceed the 30 the file has, so the split is refused with exit status 1.
  const auto result = RunCli({"split", source_, "--lines", "31", "--json"});
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_EQ(json::parse(result.out),
            (json{{"source", source_},
                  {"refused", "理论可分行数为30!"},
                  {"error", {{"code", "invalid"}, {"message", "理论可分行数为30!"}, {"path", source_}}}}));
  // With --json the refusal goes to stdout as JSON and its message still goes to stderr.
  EXPECT_EQ(result.err, "理论可分行数为30!\n");
}

TEST_F(CliSplitTest, UnwritablePartFails) {
  // A folder at part 2's path makes that part unwritable; the error names the path and stdout gets
  // no completion message.
  ASSERT_TRUE(std::filesystem::create_directory(Part(2)));
  const auto result = RunCli({"split", source_, "--lines", "10"});
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_EQ(result.out, "");
  EXPECT_NE(result.err.find(Part(2)), std::string::npos) << result.err;
}

// A pipe gives its bytes once: it is loaded whole, then cut.
TEST_F(CliSplitTest, SplitsAPipe) {
  const std::string fifo = dir_.File("pipe.txt");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // Opening the FIFO for writing blocks until the program opens it for reading, so the thread must
  // start before RunCli and be joined only after it returns.
  std::thread writer([&] {
    const int fd = ::open(fifo.c_str(), O_WRONLY);  // waits for the program
    const std::string text = testing::ReadFileOrDie(source_);
    EXPECT_EQ(::write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    ::close(fd);
  });
  const auto result = RunCli({"split", fifo, "--lines", "10"});
  writer.join();
  ASSERT_EQ(result.exit_code, 0) << result.err;
  EXPECT_EQ(testing::ReadFileOrDie(dir_.File("pipe3.txt")).substr(0, 9), "line 20\r\n");
  // The piped 30 lines give three parts and no fourth.
  EXPECT_FALSE(testing::FileExists(dir_.File("pipe4.txt")));
}

TEST_F(CliSplitTest, InfoCountsAPipe) {
  const std::string fifo = dir_.File("pipe.txt");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::thread writer([&] {
    const int fd = ::open(fifo.c_str(), O_WRONLY);
    // Six bytes with a CRLF, an LF and a last line without an ending count as 3 lines.
    EXPECT_EQ(::write(fd, "a\r\nb\nc", 6), 6);
    ::close(fd);
  });
  const auto result = RunCli({"info", fifo, "--json"});
  writer.join();
  ASSERT_EQ(result.exit_code, 0) << result.err;
  EXPECT_EQ(json::parse(result.out)["line_count"], 3);
}

TEST(CliTest, MissingFileIsErrorFile) {
  for (const char* command : {"info", "split"}) {
    const auto result = RunCli({command, "/nonexistent/novel.txt"});
    EXPECT_EQ(result.exit_code, 1) << command;
    // Both commands report a missing file with the same message and exit status 1.
    EXPECT_EQ(result.err, "error file! /nonexistent/novel.txt: No such file or directory\n") << command;
    EXPECT_EQ(result.out, "") << command;
  }
}

// A named argument list; the word FILE in it is replaced by a file made for the case.
struct UsageCase {
  const char* name;
  std::vector<std::string> args;
};

class CliUsageTest : public ::testing::TestWithParam<UsageCase> {};

TEST_P(CliUsageTest, ExitsTwoWithReasonAndUsage) {
  TempDir dir;
  std::vector<std::string> args = GetParam().args;
  for (std::string& arg : args) {
    // Putting a real file in FILE's place means the exit status 2 comes from the arguments, not
    // from a missing file.
    if (arg == "FILE") arg = dir.Write("a.txt", "a\n");
  }
  const auto result = RunCli(args);
  EXPECT_EQ(result.exit_code, 2);
  EXPECT_NE(result.err.find("vellumtide-cli: "), std::string::npos) << result.err;
  EXPECT_NE(result.err.find("Usage"), std::string::npos) << result.err;
  EXPECT_EQ(result.out, "");
  // No a1.txt shows that no part was written before the usage error.
  EXPECT_FALSE(testing::FileExists(dir.File("a1.txt")));
}

// Option values must be plain digits: letters, a sign, a leading blank, an empty value or one too
// large all end in a usage error, as do two modes at once, an encoding spelled UTF8, and
// --chapters on split.
INSTANTIATE_TEST_SUITE_P(
    Args, CliUsageTest,
    ::testing::Values(UsageCase{"NoCommand", {}}, UsageCase{"UnknownCommand", {"cut", "FILE"}},
                      UsageCase{"NoFile", {"split"}}, UsageCase{"TwoModes", {"split", "FILE", "--size", "1", "--lines", "2"}},
                      UsageCase{"LettersInValue", {"split", "FILE", "--size", "12a"}},
                      UsageCase{"NegativeValue", {"split", "FILE", "--lines", "-1"}},
                      UsageCase{"PlusSign", {"split", "FILE", "--count", "+5"}},
                      UsageCase{"Blank", {"split", "FILE", "--size", " 12"}},
                      UsageCase{"EmptyValue", {"split", "FILE", "--size", ""}},
                      UsageCase{"TooLarge", {"split", "FILE", "--lines", "99999999999"}},
                      UsageCase{"UnknownOption", {"info", "FILE", "--verbose"}},
                      UsageCase{"UnknownEncoding", {"convert", "FILE", "--encoding", "latin1"}},
                      UsageCase{"EncodingNameAsIconvSpellsIt", {"split", "FILE", "--encoding", "UTF8"}},
                      UsageCase{"UnknownSimplify", {"split", "FILE", "--simplify", "maybe"}},
                      UsageCase{"RegexThatDoesNotCompile", {"info", "FILE", "--chapters", "第(.+章"}},
                      UsageCase{"NoChaptersOptionOnSplit", {"split", "FILE", "--chapters", "none"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vellumtide
