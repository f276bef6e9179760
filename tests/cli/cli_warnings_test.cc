// What vellumtide-cli says about the bytes of a file that made no text: the
// bytes after a 0x1A (which ends the text) and an empty file. The command
// still does what it always did.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/run_process.h"
#include "tests/support/temp_dir.h"

namespace vellumtide {
namespace {

using nlohmann::json;
using testing::RunCli;
using testing::TempDir;

struct WarningCase {
  const char* name;
  std::string bytes;
  std::vector<std::string> args;  // after the command and the file
  std::vector<std::string> split_warnings;
  std::vector<std::string> convert_warnings;
};

void PrintTo(const WarningCase& c, std::ostream* os) { *os << c.name; }

const std::string kIgnored = "the text ends at the byte 0x1A at offset 8; the 5 bytes after it are ignored";

const WarningCase kCases[] = {
    // Size mode reads the file once per part run; lines mode counts it first.
    {"TextAfterEndBySize", "$a\r\nbc\r\n\x1a" "lost!", {"--size", "1"}, {kIgnored}, {kIgnored}},
    {"TextAfterEndByLines", "$a\r\nbc\r\n\x1a" "lost!", {"--lines", "1"}, {kIgnored}, {kIgnored}},
    {"EndByteLastIsQuiet", "$a\r\nbc\r\n\x1a", {"--size", "1"}, {}, {}},
    {"Empty", "", {"--size", "1"}, {"the text is empty; its one part is empty"},
     {"the text is empty; the book holds no text"}},
    {"EndByteFirst", "\x1a" "ab", {"--size", "1"},
     {"the text ends at the byte 0x1A at offset 0; the 2 bytes after it are ignored",
      "the text is empty; its one part is empty"},
     {"the text ends at the byte 0x1A at offset 0; the 2 bytes after it are ignored",
      "the text is empty; the book holds no text"}},
};

// Returns the lines "warning: FILE: W" for each of `warnings`.
std::string WarningLines(const std::string& file, const std::vector<std::string>& warnings) {
  std::string lines;
  for (const std::string& warning : warnings) lines += "warning: " + file + ": " + warning + "\n";
  return lines;
}

// Returns the lines of `err` that start with "warning: ".
std::string WarningsIn(const std::string& err) {
  std::string lines;
  for (std::size_t at = 0; at < err.size();) {
    const std::size_t end = std::min(err.find('\n', at), err.size());
    const std::string line = err.substr(at, end - at);
    if (line.starts_with("warning: ")) lines += line + "\n";
    at = end + 1;
  }
  return lines;
}

class CliWarningTest : public ::testing::TestWithParam<WarningCase> {};

TEST_P(CliWarningTest, SplitAndConvertSayWhatWasLeftOut) {
  const WarningCase& c = GetParam();
  TempDir dir;
  const std::string file = dir.Write("novel.txt", c.bytes);

  std::vector<std::string> split{"split", file, "--json", "--encoding", "gbk"};
  split.insert(split.end(), c.args.begin(), c.args.end());
  const auto cut = RunCli(split);
  ASSERT_EQ(cut.exit_code, 0) << cut.err;
  EXPECT_EQ(cut.err, WarningLines(file, c.split_warnings));  // nothing else goes to stderr
  EXPECT_EQ(json::parse(cut.out)["warnings"], json(c.split_warnings));
  EXPECT_TRUE(testing::FileExists(dir.File("novel1.txt")));

  const auto converted = RunCli({"convert", file, "--json", "--encoding", "gbk"});
  ASSERT_EQ(converted.exit_code, 0) << converted.err;
  EXPECT_EQ(WarningsIn(converted.err), WarningLines(file, c.convert_warnings));
  EXPECT_EQ(json::parse(converted.out)["converted"][0]["warnings"], json(c.convert_warnings));
}

INSTANTIATE_TEST_SUITE_P(Files, CliWarningTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vellumtide
