// Novels in other encodings and without "$" through the real vellumtide-cli.
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/kyd/kyd_test_util.h"
#include "tests/support/run_process.h"
#include "tests/support/temp_dir.h"
#include "tests/text/text_samples.h"

namespace vellumtide {
namespace {

using nlohmann::json;
using testing::Encode;
using testing::Hex;
using testing::kNovel;
using testing::ReadFileOrDie;
using testing::RunCli;
using testing::TempDir;

// Environment for the convert runs; SOURCE_DATE_EPOCH, the reproducible-builds time variable,
// gives runs that are compared byte for byte one shared time.
const std::vector<std::pair<std::string, std::string>> kBillionth = {{"SOURCE_DATE_EPOCH", "1000000000"}};

// Writes `bytes` as "<folder>/novel.txt" in `dir` and converts it; returns
// the .kyd bytes.
std::string ConvertedKyd(const TempDir& dir, const std::string& folder, const std::string& bytes,
                         std::vector<std::string> options = {}) {
  // The input is named "<folder>-novel.txt", and convert writes "<folder>-novel.kyd" beside it,
  // which is read back.
  const std::string path = dir.Write(folder + "-novel.txt", bytes);
  std::vector<std::string> args = {"convert", path};
  args.insert(args.end(), options.begin(), options.end());
  const auto result = RunCli(args, kBillionth);
  EXPECT_EQ(result.exit_code, 0) << result.err;
  return ReadFileOrDie(dir.File(folder + "-novel.kyd"));
}

// Replaces every LF with CR, giving the CR-only form of a text.
std::string CrOnly(std::string_view text) {
  std::string cr(text);
  for (char& c : cr) {
    if (c == '\n') c = '\r';
  }
  return cr;
}

struct FormCase {
  const char* name;
  std::string bytes;
};

class GbkTwinCliTest : public ::testing::TestWithParam<FormCase> {};

// Every form of a novel converts to the .kyd bytes of its GBK twin (the
// file title aside, which comes from the name: the same here).
TEST_P(GbkTwinCliTest, SameKydAsTheGbkTwin) {
  // Separate folders but the same file name, so both .kyd files get the same title and can differ
  // only in their bodies.
  TempDir gbk_dir, form_dir;
  const std::string twin = ConvertedKyd(gbk_dir, "a", Encode(kNovel, "GBK"));
  EXPECT_EQ(Hex(ConvertedKyd(form_dir, "a", GetParam().bytes)), Hex(twin));
}

INSTANTIATE_TEST_SUITE_P(
    Forms, GbkTwinCliTest,
    ::testing::Values(FormCase{"Utf8", std::string(kNovel)}, FormCase{"Utf8Bom", "\xEF\xBB\xBF" + std::string(kNovel)},
                      // UTF-16 is full of 0x1A bytes (业 is 1A 4E), which end no text.
                      FormCase{"Utf16Le", Encode(kNovel, "UTF-16LE")},
                      FormCase{"Utf16LeBom", "\xFF\xFE" + Encode(kNovel, "UTF-16LE")},
                      FormCase{"Utf16BeBom", "\xFE\xFF" + Encode(kNovel, "UTF-16BE")},
                      // Lines that end with CR alone end at the CR.
                      FormCase{"Utf8CrOnly", CrOnly(kNovel)}),
    [](const auto& info) { return std::string(info.param.name); });

class TextCliTest : public ::testing::Test {
 protected:
  // Runs convert --json on `bytes` written as novel.txt; returns the entry
  // of the converted file.
  json ConvertJson(const std::string& bytes, std::vector<std::string> options = {}) {
    const std::string path = dir_.Write("novel.txt", bytes);
    std::vector<std::string> args = {"convert", "--json", path};
    args.insert(args.end(), options.begin(), options.end());
    const auto result = RunCli(args, kBillionth);
    EXPECT_EQ(result.exit_code, 0) << result.err;
    const json doc = json::parse(result.out);
    // Returns null json when the run converted nothing.
    return doc["converted"].empty() ? json() : doc["converted"][0];
  }

  TempDir dir_;
};

TEST_F(TextCliTest, ConvertSaysWhatItFoundInOneLine) {
  const std::string path = dir_.Write("novel.txt", std::string(kNovel) + "😀\n");
  const auto result = RunCli({"convert", path}, kBillionth);
  ASSERT_EQ(result.exit_code, 0) << result.err;
  // Plain convert prints the .kyd path, then one line with the encoding, the chapter count and
  // rule, and the losses with their examples, then the success line; the appended 😀 is the one
  // loss.
  EXPECT_EQ(result.out, dir_.File("novel.kyd") + "\n" + path +
                            ": UTF-8, 4 chapters by headings (第…章); characters lost: 1 not in GBK (😀)\n"
                            "转换成功!\n");
}

TEST_F(TextCliTest, GbkWithDollarLinesSaysNothingMore) {
  const std::string path = dir_.Write("novel.txt", Encode("前言\n$第一章\n正文\n", "GBK"));
  const auto result = RunCli({"convert", path}, kBillionth);
  // GBK with $ chapter lines is the plain case: just the .kyd path and the success line, and
  // nothing on stderr.
  EXPECT_EQ(result.out, dir_.File("novel.kyd") + "\n转换成功!\n");
  EXPECT_EQ(result.err, "");
}

TEST_F(TextCliTest, ConvertJsonTellsEncodingRuleAndLosses) {
  const json entry = ConvertJson(std::string(kNovel) + "😀𠀀\n");
  EXPECT_EQ(entry["encoding"], "utf-8");
  EXPECT_EQ(entry["chapter_rule"], "chinese");
  EXPECT_EQ(entry["chapters"], 4);
  EXPECT_EQ(entry["simplified"], false);
  // Both appended characters are outside GBK, so not_in_gbk is 2 and both show as examples.
  EXPECT_EQ(entry["lost"], (json{{"not_in_gbk", 2}, {"invalid", 0}, {"blanked", 0}, {"examples", {"😀", "𠀀"}}}));
}

TEST_F(TextCliTest, Gb18030FourByteCharactersAreCounted) {
  // The four-byte sequence makes detection report gb18030 and counts one loss.
  const json entry = ConvertJson(Encode(kNovel, "GBK") + "\x95\x32\x82\x36\n");
  EXPECT_EQ(entry["encoding"], "gb18030");
  EXPECT_EQ(entry["lost"]["not_in_gbk"], 1);
}

TEST_F(TextCliTest, BadInput) {
  struct Case {
    const char* name;
    std::string bytes;
    std::uint64_t invalid;
  };
  // A UTF-8 sequence cut off at the end of the file counts as one invalid, and so does a UTF-16
  // surrogate followed by LF instead of its partner.
  const Case cases[] = {
      {"TruncatedUtf8AtTheEnd", std::string(kNovel) + "\xE4\xB8", 1},
      {"LoneUtf16Surrogate", "\xFF\xFE" + Encode("第一章\n", "UTF-16LE") + std::string("\x3D\xD8\n\0", 4), 1},
  };
  for (const Case& c : cases) {
    const json entry = ConvertJson(c.bytes);
    EXPECT_EQ(entry["lost"]["invalid"], c.invalid) << c.name;
  }
}

TEST_F(TextCliTest, BinaryFileIsNoBook) {
  std::string binary;
  for (int i = 0; i < 4096; ++i) binary.push_back(static_cast<char>((i * 7919) & 0xFF));
  const std::string path = dir_.Write("novel.txt", binary);
  const auto result = RunCli({"convert", path}, kBillionth);
  // Convert fails with exit 1, names the path in its message and writes no .kyd; info fails for
  // the same cause.
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_EQ(result.err, "创建失败! " + path + " (cannot read " + path + ": this is binary data, not a text)\n");
  EXPECT_FALSE(testing::FileExists(dir_.File("novel.kyd")));
  const auto info = RunCli({"info", path});
  EXPECT_EQ(info.exit_code, 1);
  EXPECT_EQ(info.err, "error file!\n" + path + ": this is binary data, not a text\n");
}

TEST_F(TextCliTest, SixHundredChaptersFillTheTableAndWarn) {
  std::string utf8;
  for (int i = 1; i <= 600; ++i) utf8 += "第" + std::to_string(i) + "章 标题\n　　正文。\n";
  const std::string path = dir_.Write("novel.txt", utf8);
  const auto result = RunCli({"convert", path}, kBillionth);
  ASSERT_EQ(result.exit_code, 0) << result.err;
  // The .kyd chapter table keeps 255 entries, so 600 - 255 = 345 headings are left out with a
  // warning.
  EXPECT_NE(result.err.find("345 chapters left out of the chapter table"), std::string::npos) << result.err;
  const auto inspected = RunCli({"inspect", "--json", dir_.File("novel.kyd")});
  const json chapters = json::parse(inspected.out)["chapters"];
  ASSERT_EQ(chapters.size(), 255u);
  // The last entry kept is the 255th heading.
  EXPECT_EQ(chapters[254]["title"], "第255章 标题");

  const auto info = RunCli({"info", "--json", path});
  const json doc = json::parse(info.out);
  ASSERT_EQ(doc["chapters"].size(), 600u);
  EXPECT_EQ(doc["chapters"][599], (json{{"line", 1199}, {"title", "第600章 标题"}}));
}

TEST_F(TextCliTest, ChaptersOption) {
  const std::string text = std::string(kNovel);
  // none gives the whole text as one chapter; the expression matches only the first two headings,
  // hence two chapters.
  EXPECT_EQ(ConvertJson(text, {"--chapters", "none"})["chapters"], 1);
  EXPECT_EQ(ConvertJson(text, {"--chapters", "dollar"})["chapter_rule"], "dollar");
  const json entry = ConvertJson(text, {"--chapters", "^第[一二]章"});
  EXPECT_EQ(entry["chapter_rule"], "regex");
  EXPECT_EQ(entry["chapters"], 2);
}

TEST_F(TextCliTest, RegexThatDoesNotCompileSaysWhy) {
  const std::string path = dir_.Write("novel.txt", std::string(kNovel));
  const auto result = RunCli({"convert", path, "--chapters", "第(.+章"});
  // The unclosed group does not compile: exit 2, the compile error's reason on stderr, and no .kyd
  // written.
  EXPECT_EQ(result.exit_code, 2);
  EXPECT_NE(result.err.find("missing closing parenthesis"), std::string::npos) << result.err;
  EXPECT_FALSE(testing::FileExists(dir_.File("novel.kyd")));
}

TEST_F(TextCliTest, Big5NovelIsSimplifiedAndReadable) {
  const std::string big5 = Encode(testing::kTraditionalNovel, "CP950");
  // With default options Big5 is simplified and nothing is blanked; with --simplify no, 60
  // characters are blanked.
  const json simplified = ConvertJson(big5);
  EXPECT_EQ(simplified["encoding"], "big5");
  EXPECT_EQ(simplified["simplified"], true);
  EXPECT_EQ(simplified["lost"]["blanked"], 0);
  const json kept = ConvertJson(big5, {"--simplify", "no"});
  EXPECT_EQ(kept["simplified"], false);
  EXPECT_EQ(kept["lost"]["blanked"], 60);
}

TEST_F(TextCliTest, InfoShowsEncodingLineEndsAndChapters) {
  const std::string path = dir_.Write("novel.txt", Encode(kNovel, "UTF-16LE"));
  const auto result = RunCli({"info", path});
  ASSERT_EQ(result.exit_code, 0) << result.err;
  // The size shown is that of the GBK text in KB, rounded down by the 10-bit shift, not the size
  // of the UTF-16 file.
  const std::string gbk_size = std::to_string(Encode(kNovel, "GBK").size() >> 10);
  // kNovel has 13 lines; UTF-16LE without a mark is still detected, and the four headings are
  // listed in order.
  EXPECT_EQ(result.out, "文件名称：novel.txt\n文件路径：" + path + "\n文件大小：" + gbk_size +
                            " KB\n文件总行数：13 行\n最少分割文件数：1 个\n"
                            "文件编码：UTF-16LE\n换行符：LF\n章节规则：标题行（第…章）\n章节数：4 章\n"
                            "章节标题：第一章 雨夜来客 / 第二章 旧日书信 / 第三章 远方的城市 / 第四章 启程\n");
}

TEST_F(TextCliTest, SplitWritesGbkParts) {
  const std::string path = dir_.Write("novel.txt", std::string(kNovel));
  // At 10 lines a part, kNovel's 13 lines make two parts, novel1.txt and novel2.txt.
  const auto result = RunCli({"split", path, "--lines", "10"});
  ASSERT_EQ(result.exit_code, 0) << result.err;
  EXPECT_EQ(result.out,
            path + ": UTF-8\n切分完成!\n" + dir_.File("novel1.txt") + "\n" + dir_.File("novel2.txt") + "\n");
  // The parts are written in GBK with CR LF line ends, so joined they must equal kNovel's GBK form
  // with a CR before each LF.
  std::string crlf;
  for (char c : Encode(kNovel, "GBK")) {
    if (c == '\n') crlf += '\r';
    crlf += c;
  }
  EXPECT_EQ(Hex(ReadFileOrDie(dir_.File("novel1.txt")) + ReadFileOrDie(dir_.File("novel2.txt"))), Hex(crlf));
}

}  // namespace
}  // namespace vellumtide
