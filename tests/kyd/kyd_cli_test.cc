// vellumtide-cli convert and inspect, run as a user would run them.
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/kyd/kyd_test_util.h"
#include "tests/support/run_process.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_data.h"

namespace vellumtide {
namespace {

using nlohmann::json;
using testing::Hex;
using testing::ReadFileOrDie;
using testing::RunCli;
using testing::TempDir;

// Fixing SOURCE_DATE_EPOCH at 1000000000 makes the time stored in each .kyd predictable, so output
// can match the stored book.kyd byte for byte and inspect prints 2001-09-09 01:46:40 UTC.
const std::vector<std::pair<std::string, std::string>> kBillionth = {{"SOURCE_DATE_EPOCH", "1000000000"}};

// Each test gets its own temporary folder; SetUp copies the book.txt test data into it and keeps
// the written path in book_, next to which convert writes book.kyd.
class KydCliTest : public ::testing::Test {
 protected:
  void SetUp() override { book_ = dir_.Write("book.txt", testing::ReadTestData("book.txt")); }

  TempDir dir_;
  std::string book_;
};

// A successful run prints each output path on stdout, then the success message once, and exits 0.
TEST_F(KydCliTest, ConvertPrintsOutputThenSuccess) {
  const auto result = RunCli({"convert", book_}, kBillionth);
  ASSERT_EQ(result.exit_code, 0) << result.err;
  EXPECT_EQ(result.out, dir_.File("book.kyd") + "\n转换成功!\n");
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(Hex(ReadFileOrDie(dir_.File("book.kyd"))), Hex(testing::ReadTestData("book.kyd")));
}

// A missing input is reported on stderr with the message and path at the very start (rfind at 0
// tests a prefix), and the other files are still converted; any failure makes the exit code 1.
TEST_F(KydCliTest, ConvertGoesOnAfterAFailure) {
  const std::string missing = dir_.File("missing.txt");
  const std::string other = dir_.Write("other.txt", "x");
  const auto result = RunCli({"convert", missing, book_, other}, kBillionth);
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_EQ(result.out, dir_.File("book.kyd") + "\n" + dir_.File("other.kyd") + "\n转换成功!\n");
  EXPECT_EQ(result.err.rfind("创建失败! " + missing, 0), 0u) << result.err;
}

// With nothing converted stdout stays empty, since the success message appears only after at least
// one conversion.
TEST_F(KydCliTest, ConvertAllFailedSaysNoSuccess) {
  const auto result = RunCli({"convert", dir_.File("missing.txt")}, kBillionth);
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_EQ(result.out, "");
  EXPECT_NE(result.err.find("创建失败!"), std::string::npos);
}

TEST_F(KydCliTest, ConvertJson) {
  std::string many;
  // The 257 lines $c0 to $c256 each start a chapter; the output keeps 255 of them, and the warning
  // counts the 257 - 255 = 2 left out.
  for (int i = 0; i < 257; ++i) many += "$c" + std::to_string(i) + "\n";
  const std::string chapters = dir_.Write("many.txt", many);
  const std::string missing = dir_.File("missing.txt");
  const auto result = RunCli({"convert", "--json", book_, chapters, missing}, kBillionth);
  EXPECT_EQ(result.exit_code, 1);
  const json doc = json::parse(result.out);
  ASSERT_EQ(doc["converted"].size(), 2u);
  const json nothing_lost = {{"not_in_gbk", 0}, {"invalid", 0}, {"blanked", 0}, {"examples", json::array()}};
  EXPECT_EQ(doc["converted"][0], (json{{"input", book_},
                                       {"output", dir_.File("book.kyd")},
                                       {"chapters", 1},
                                       {"warnings", json::array()},
                                       {"encoding", "gbk"},
                                       {"chapter_rule", "none"},
                                       {"simplified", false},
                                       {"lost", nothing_lost}}));
  EXPECT_EQ(doc["converted"][1]["chapters"], 255);
  EXPECT_EQ(doc["converted"][1]["chapter_rule"], "dollar");
  ASSERT_EQ(doc["converted"][1]["warnings"].size(), 1u);
  EXPECT_NE(doc["converted"][1]["warnings"][0].get<std::string>().find("2 chapters left out"), std::string::npos);
  ASSERT_EQ(doc["failed"].size(), 1u);
  EXPECT_EQ(doc["failed"][0]["input"], missing);
  EXPECT_TRUE(doc["failed"][0]["reason"].is_string());
  // Messages and warnings go to stderr only.
  EXPECT_NE(result.err.find("warning: " + chapters), std::string::npos) << result.err;
  // In JSON mode stdout holds only the document, so even the success message goes to stderr.
  EXPECT_NE(result.err.find("转换成功!"), std::string::npos) << result.err;
}

// Two runs with the same epoch give identical bytes, and inspect reads the time back as the epoch
// value.
TEST_F(KydCliTest, SourceDateEpochMakesOutputReproducible) {
  const std::vector<std::pair<std::string, std::string>> later = {{"SOURCE_DATE_EPOCH", "1700000000"}};
  ASSERT_EQ(RunCli({"convert", book_}, later).exit_code, 0);
  const std::string first = ReadFileOrDie(dir_.File("book.kyd"));
  ASSERT_EQ(RunCli({"convert", book_}, later).exit_code, 0);
  EXPECT_EQ(ReadFileOrDie(dir_.File("book.kyd")), first);
  const auto inspected = RunCli({"inspect", "--json", dir_.File("book.kyd")});
  ASSERT_EQ(inspected.exit_code, 0) << inspected.err;
  EXPECT_EQ(json::parse(inspected.out)["time"], 1700000000);
}

TEST_F(KydCliTest, MalformedSourceDateEpochIsAUsageError) {
  // Empty, letters, a sign, a fraction, a leading space, an exponent and an overlarge number are
  // each refused with exit code 2 and a message naming the variable; no attempt gets as far as
  // writing book.kyd.
  for (const char* value : {"", "abc", "-1", "12.5", " 1", "1e9", "99999999999999999999"}) {
    const auto result = RunCli({"convert", book_}, {{"SOURCE_DATE_EPOCH", value}});
    EXPECT_EQ(result.exit_code, 2) << "'" << value << "'";
    EXPECT_NE(result.err.find("SOURCE_DATE_EPOCH"), std::string::npos) << result.err;
  }
  EXPECT_FALSE(testing::FileExists(dir_.File("book.kyd")));
}

TEST_F(KydCliTest, ConvertWithoutFilesIsAUsageError) {
  EXPECT_EQ(RunCli({"convert"}).exit_code, 2);
}

// Replaces the fixture's book with a small novel whose two $ lines become chapters; the second
// title is the rare character 81 C8, stored as the reader's code F8 A3.
class KydCliInspectTest : public KydCliTest {
 protected:
  void SetUp() override {
    KydCliTest::SetUp();
    // "第一章" in GBK: B5 DA D2 BB D5 C2.
    book_ = dir_.Write("novel.txt", "intro\n$\xB5\xDA\xD2\xBB\xD5\xC2\ntext\n$\x81\xC8\n");
    ASSERT_EQ(RunCli({"convert", book_}, kBillionth).exit_code, 0);
    kyd_ = dir_.File("novel.kyd");
  }
  std::string kyd_;
};

TEST_F(KydCliInspectTest, Summary) {
  const auto result = RunCli({"inspect", kyd_});
  ASSERT_EQ(result.exit_code, 0) << result.err;
  // Offsets trace the content with the $ markers and the last line feed removed: intro\n is 6
  // bytes, so chapter 1 starts at 6; its 6-byte title, line feed and text\n add 12, giving 18; F8
  // A3 adds 2, for a length of 20. F8 A3 has no strict GBK reading, so that title prints as
  // U+FFFD.
  EXPECT_EQ(result.out,
            "time: 1000000000 (2001-09-09 01:46:40 UTC)\n"
            "title: novel\n"
            "chapters: 2\n"
            "  1  offset 6  第一章\n"
            "  2  offset 18  \xEF\xBF\xBD\n"
            "content length: 20\n");
}

TEST_F(KydCliInspectTest, Json) {
  const auto result = RunCli({"inspect", kyd_, "--json"});
  ASSERT_EQ(result.exit_code, 0) << result.err;
  // An undecodable title shows as null with its bytes still given as hex; plain_length sums to 80,
  // the size of the plain file checked in the next test.
  EXPECT_EQ(json::parse(result.out),
            (json{{"time", 1000000000},
                  {"title_hex", "6e6f76656c"},
                  {"title", "novel"},
                  {"chapters", {{{"title_hex", "b5dad2bbd5c2"}, {"title", "第一章"}, {"offset", 6}},
                                {{"title_hex", "f8a3"}, {"title", nullptr}, {"offset", 18}}}},
                  {"content_length", 20},
                  {"plain_length", 44 + 10 + 6 + 20}}));
}

TEST_F(KydCliInspectTest, PlainAndText) {
  const std::string plain = dir_.File("novel.plain");
  const auto result = RunCli({"inspect", kyd_, "--plain", plain, "--text"});
  ASSERT_EQ(result.exit_code, 0) << result.err;
  // F8A3, the reader's code of the rare character 81C8 (U+4F3B), reads as it.
  EXPECT_EQ(result.out, "intro\n第一章\ntext\n\xE4\xBC\xBB\n");
  const std::string bytes = ReadFileOrDie(plain);
  EXPECT_EQ(bytes.size(), 80u);
  EXPECT_EQ(bytes.substr(0, 8), "HP611  \x96");
  // The content starts at byte 60, the sum of the first three terms of plain_length, with each
  // line feed written as a carriage return.
  EXPECT_EQ(bytes.substr(60), "intro\r\xB5\xDA\xD2\xBB\xD5\xC2\rtext\r\xF8\xA3");
}

// A file cut to 50 bytes, plain text, a missing path and a 2-byte file each exit 1 with nothing on
// stdout and the path on stderr; with --json the error object goes to stdout instead, and
// truncation is coded corrupt.
TEST_F(KydCliInspectTest, TruncatedForeignAndMissingFilesAreRejected) {
  const std::string stored = ReadFileOrDie(kyd_);
  const std::string cut = dir_.Write("cut.kyd", stored.substr(0, 50));
  const std::string foreign = dir_.Write("foreign.kyd", "this is not a kyd file at all, just some text");
  for (const std::string& path : {cut, foreign, dir_.File("missing.kyd"), dir_.Write("tiny.kyd", "ab")}) {
    const auto result = RunCli({"inspect", path});
    EXPECT_EQ(result.exit_code, 1) << path;
    EXPECT_EQ(result.out, "");
    EXPECT_NE(result.err.find(path), std::string::npos) << result.err;
  }
  const auto json_result = RunCli({"inspect", "--json", cut});
  EXPECT_EQ(json_result.exit_code, 1);
  const json error = json::parse(json_result.out)["error"];
  EXPECT_EQ(error["code"], "corrupt");
  EXPECT_EQ(error["path"], cut);
  EXPECT_NE(error["message"].get<std::string>().find("truncated"), std::string::npos);
}

// Asking for both output forms at once is refused with exit code 2.
TEST_F(KydCliInspectTest, JsonAndTextTogetherIsAUsageError) {
  EXPECT_EQ(RunCli({"inspect", kyd_, "--json", "--text"}).exit_code, 2);
}

}  // namespace
}  // namespace vellumtide
