// vellumtide-cli's one error contract: every failure names the file and the
// system's reason after the fixed words ("error file!", "创建失败!"), and
// with --json standard output holds exactly one JSON document whatever
// happens.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/file_size_limit.h"
#include "tests/support/run_process.h"
#include "tests/support/temp_dir.h"

namespace vellumtide {
namespace {

using nlohmann::json;
using testing::RunCli;
using testing::TempDir;

// "{dir}" in a case's texts stands for its temporary folder.
std::string InDir(std::string text, const std::string& dir) {
  for (std::size_t at = text.find("{dir}"); at != std::string::npos; at = text.find("{dir}", at + dir.size())) {
    text.replace(at, 5, dir);
  }
  return text;
}

struct ErrorCase {
  const char* name;
  std::function<void(const TempDir&)> setup;
  std::vector<std::string> args;  // --json is added
  int exit_code;
  const char* code;
  const char* path;    // the error's path
  const char* stderr;  // the first line on stderr
  // Keys the document keeps beside "error".
  std::vector<std::string> kept_keys = {};
  bool needs_file_size_limit = false;
};

void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.name; }

void WriteNovel(const TempDir& dir) { dir.Write("novel.txt", "one\r\ntwo\r\nthree\r\n"); }

const ErrorCase kCases[] = {
    {"InfoMissing", nullptr, {"info", "{dir}/missing.txt"}, 1, "not_found", "{dir}/missing.txt",
     "error file! {dir}/missing.txt: No such file or directory"},
    {"InfoFolder", [](const TempDir& dir) { std::filesystem::create_directory(dir.File("folder")); },
     {"info", "{dir}/folder"}, 1, "invalid", "{dir}/folder", "error file! {dir}/folder: Is a directory"},
    {"InfoDanglingLink", [](const TempDir& dir) { std::filesystem::create_symlink("gone.txt", dir.File("link.txt")); },
     {"info", "{dir}/link.txt"}, 1, "not_found", "{dir}/link.txt",
     "error file! {dir}/link.txt: No such file or directory"},
    // Opens, but every read fails with EIO (offset 0 of the process's own
    // memory is never mapped).
    {"InfoReadFails", nullptr, {"info", "/proc/self/mem"}, 1, "io", "/proc/self/mem",
     "error file! /proc/self/mem: Input/output error"},
    {"SplitMissing", nullptr, {"split", "{dir}/missing.txt"}, 1, "not_found", "{dir}/missing.txt",
     "error file! {dir}/missing.txt: No such file or directory", {"source", "failed"}},
    {"SplitRefusedSize", WriteNovel, {"split", "{dir}/novel.txt", "--size", "0"}, 1, "invalid", "{dir}/novel.txt",
     "请输入1到1024之间的数字!", {"source", "refused"}},
    {"SplitRefusedTaken", [](const TempDir& dir) { WriteNovel(dir); dir.Write("novel2.txt", "mine"); },
     {"split", "{dir}/novel.txt", "--lines", "1"}, 1, "invalid", "{dir}/novel.txt",
     "not split: these files are in the way of its parts and were not written by a split of it (--force takes them "
     "over):",
     {"source", "refused", "taken"}},
    {"SplitPartIsAFolder",
     [](const TempDir& dir) {
       WriteNovel(dir);
       std::filesystem::create_directory(dir.File("novel2.txt"));
     },
     {"split", "{dir}/novel.txt", "--lines", "1", "--force"}, 1, "invalid", "{dir}/novel2.txt",
     "无法创建分割文件: {dir}/novel2.txt: Is a directory", {"source", "failed"}},
    {"SplitDiskFull", [](const TempDir& dir) { dir.Write("novel.txt", std::string(20000, 'x') + "\r\nx\r\n"); },
     {"split", "{dir}/novel.txt", "--lines", "1"}, 1, "no_space", "{dir}/novel1.txt",
     "写入分割文件失败: {dir}/novel1.txt: File too large", {"source", "failed"}, true},
    {"InspectMissing", nullptr, {"inspect", "{dir}/missing.kyd"}, 1, "not_found", "{dir}/missing.kyd",
     "cannot read {dir}/missing.kyd: No such file or directory", {"input"}},
    {"InspectText", WriteNovel, {"inspect", "{dir}/novel.txt"}, 1, "corrupt", "{dir}/novel.txt", nullptr, {"input"}},
    {"UnknownCommand", nullptr, {"bogus"}, 2, "usage", "", "vellumtide-cli: unknown command 'bogus'"},
    {"BadValue", WriteNovel, {"split", "{dir}/novel.txt", "--size", "x"}, 2, "usage", "",
     "vellumtide-cli: --size: 'x' is not a non-negative decimal integer"},
};

class CliErrorTest : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(CliErrorTest, OneJsonDocumentNamesTheFileAndTheReason) {
  const ErrorCase& c = GetParam();
  TempDir dir;
  if (c.setup) c.setup(dir);
  std::vector<std::string> args;
  for (const std::string& arg : c.args) args.push_back(InDir(arg, dir.path()));
  args.push_back("--json");
  testing::ProcessResult result;
  {
    std::optional<testing::FileSizeLimit> limit;
    // Room for what the program prints (captured in files), not for the part.
    if (c.needs_file_size_limit) limit.emplace(8192);
    result = RunCli(args);
  }
  EXPECT_EQ(result.exit_code, c.exit_code) << result.err;
  json doc;
  ASSERT_NO_THROW(doc = json::parse(result.out)) << result.out;  // exactly one document
  ASSERT_TRUE(doc.contains("error")) << result.out;
  EXPECT_EQ(doc["error"]["code"], c.code);
  EXPECT_EQ(doc["error"]["path"], InDir(c.path, dir.path()));
  const std::string first_line = result.err.substr(0, result.err.find('\n'));
  if (c.stderr != nullptr) {
    EXPECT_EQ(first_line, InDir(c.stderr, dir.path()));
  }
  // The document's message is what stderr says (less the program's name
  // before a usage error).
  const std::string message = doc["error"]["message"];
  EXPECT_TRUE(first_line.ends_with(message.substr(0, message.find('\n')))) << message;
  for (const std::string& key : c.kept_keys) EXPECT_TRUE(doc.contains(key)) << key << " in " << result.out;
}

INSTANTIATE_TEST_SUITE_P(Failures, CliErrorTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Per-file failures of convert keep the document of the whole run, each
// with its code.
TEST(CliConvertErrorTest, PerFileFailuresCarryTheirCode) {
  TempDir dir;
  WriteNovel(dir);
  const std::string missing = dir.File("missing.txt");
  const auto result = RunCli({"convert", missing, dir.File("novel.txt"), "--json"});
  EXPECT_EQ(result.exit_code, 1);
  const json doc = json::parse(result.out);
  ASSERT_EQ(doc["failed"].size(), 1u);
  EXPECT_EQ(doc["failed"][0]["input"], missing);
  EXPECT_EQ(doc["failed"][0]["code"], "not_found");
  EXPECT_EQ(doc["failed"][0]["reason"], "cannot read " + missing + ": No such file or directory");
  EXPECT_EQ(doc["converted"].size(), 1u);
  EXPECT_EQ(result.err.substr(0, result.err.find('\n')),
            "创建失败! " + missing + " (cannot read " + missing + ": No such file or directory)");
}

// "--" ends the options: a file whose name begins with "-" can be given.
TEST(CliArgumentsTest, DoubleDashEndsTheOptions) {
  TempDir dir;
  dir.Write("-dash.txt", "one\r\ntwo\r\n");
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(dir.path());
  const auto info = RunCli({"info", "--json", "--", "-dash.txt"});
  EXPECT_EQ(info.exit_code, 0) << info.err;
  EXPECT_EQ(json::parse(info.out)["line_count"], 2);
  const auto split = RunCli({"split", "--lines", "1", "--", "-dash.txt"});
  EXPECT_EQ(split.exit_code, 0) << split.err;
  EXPECT_TRUE(testing::FileExists(dir.File("-dash2.txt")));
  // "--json" after "--" is a file name, not the option.
  const auto after = RunCli({"info", "--", "--json"});
  EXPECT_EQ(after.exit_code, 1);
  EXPECT_EQ(after.out, "");
  EXPECT_EQ(after.err.substr(0, after.err.find('\n')), "error file! --json: No such file or directory");
  std::filesystem::current_path(before);
}

}  // namespace
}  // namespace vellumtide
