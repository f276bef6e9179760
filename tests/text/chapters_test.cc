/*
 * Tests FindChapters and ChapterRule::Parse on GBK text built from UTF-8 lines, each line ended by
 * LF. A single line's verdict is checked by placing it third among seven frame lines whose
 * headings are detected on their own, so the expected heading indices differ only in whether index
 * 2 joins. Table cases check which rule auto-detection picks and which lines it returns. Further
 * tests cover titles, scale, the end-of-text byte and explicitly named rules.
 */
#include "text/chapters.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/text/text_samples.h"

namespace vellumtide {
namespace {

using testing::Encode;
using testing::Shown;

// Returns the GBK form of `lines`, each followed by LF.
std::string Text(const std::vector<std::string>& lines) {
  std::string utf8;
  for (const std::string& line : lines) utf8 += line + "\n";
  return Encode(utf8, "GBK");
}

std::vector<std::size_t> Lines(const ChapterScan& scan) { return scan.lines(); }

std::vector<std::string> Titles(const ChapterScan& scan) {
  std::vector<std::string> titles;
  for (const Heading& heading : scan.headings) titles.push_back(Shown(heading.title));
  return titles;
}

// A rule text that fails to parse fails the test, but FindChapters still runs, with the rule as
// constructed, which is kAuto.
ChapterScan Find(const std::string& gbk, std::string_view rule_text = "auto") {
  ChapterRule rule;
  EXPECT_TRUE(ChapterRule::Parse(rule_text, &rule).ok()) << rule_text;
  return FindChapters(gbk, rule);
}

struct LineCase {
  const char* line;
  bool heading;
};

// Returns the heading lines found in `lines` with `line` put third, where
// the lines around it are headings that count on their own: the line's own
// verdict decides whether it joins them.
std::vector<std::size_t> HeadingsAround(const std::string& line, const std::vector<std::string>& frame,
                                        ChapterRuleUsed rule) {
  std::vector<std::string> lines = frame;
  // Inserting at begin() + 2 makes the tested line index 2 of eight lines and moves the frame's
  // later headings to 4 and 6.
  lines.insert(lines.begin() + 2, line);
  const ChapterScan scan = Find(Text(lines));
  EXPECT_EQ(ChapterRuleName(scan.rule), ChapterRuleName(rule));
  return Lines(scan);
}

std::vector<std::size_t> Expected(bool heading) {
  // A heading verdict yields {0, 2, 4, 6}; otherwise the tested line is skipped and {0, 4, 6}
  // remains.
  return heading ? std::vector<std::size_t>{0, 2, 4, 6} : std::vector<std::size_t>{0, 4, 6};
}

class ChineseHeadingLineTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(ChineseHeadingLineTest, Verdict) {
  // The frame numbers 1, 20 and 21 leave room for numbers such as 2 or 12 to fall in order after
  // the first heading.
  const std::vector<std::string> frame = {"第一章 开始", "　　内容。", "　　内容。", "第二十章 继续",
                                          "　　内容。", "第二十一章 结束", "　　内容。"};
  EXPECT_EQ(HeadingsAround(GetParam().line, frame, ChapterRuleUsed::kChinese), Expected(GetParam().heading))
      << GetParam().line;
}

// A title right after 章 counts, and so do full-width digits, full-width padding, brackets and
// named headings such as 楔子. A comma after the number, quoted speech, list numbering, an overlong
// line and an English heading do not.
const LineCase kChineseLines[] = {
    {"第二章 旧日书信", true},
    {"第2章", true},
    {"第 2 章 雨", true},
    {"第十二章：重逢", true},
    {"第１２章 全角数字", true},
    {"　　第二章　旧信　　", true},
    {"第二章重生", true},
    {"第二章 你好！", true},
    {"正文 第二章 旧信", true},
    {"【第二章】旧信", true},
    {"第一卷 风起", true},
    {"楔子", true},
    {"序章 开始", true},
    {"尾声", true},
    {"番外一 后来", true},
    {"後記", true},
    {"第二天早上，雨停了。", false},
    {"第一次见面时他说", false},
    {"“第二章写得真好。”他说。", false},
    {"第2023届全国大赛开幕了", false},
    {"第三节课上，老师说了一件事。", false},
    {"第二章，他说", false},
    {"1. 买菜", false},
    {"一、买菜", false},
    {"前言不搭后语", false},
    {"第二章 这一章的标题长得超过了四十个字符所以它不可能是一个真正的标题而是一句很长很长很长很长的话吧", false},
    {"Chapter 2", false},
};

INSTANTIATE_TEST_SUITE_P(Lines, ChineseHeadingLineTest, ::testing::ValuesIn(kChineseLines));

class EnglishHeadingLineTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(EnglishHeadingLineTest, Verdict) {
  // 楔子 joins English headings too, while a comma after the number or the word chapter inside a
  // sentence keeps a line out.
  const std::vector<std::string> frame = {"Chapter 1", "Text.", "Text.", "Chapter 20", "Text.", "Chapter 21", "Text."};
  EXPECT_EQ(HeadingsAround(GetParam().line, frame, ChapterRuleUsed::kEnglish), Expected(GetParam().heading))
      << GetParam().line;
}

const LineCase kEnglishLines[] = {
    {"Chapter 2", true},
    {"CHAPTER II", true},
    {"Chapter 2: The Road", true},
    {"chapter 2 - Home", true},
    {"  Chapter 2  ", true},
    {"楔子", true},
    {"Chapter 2, in which he leaves", false},
    {"Chapters 2 and 3 were long.", false},
    {"The chapter 2 ends here", false},
};

INSTANTIATE_TEST_SUITE_P(Lines, EnglishHeadingLineTest, ::testing::ValuesIn(kEnglishLines));

struct TextCase {
  const char* name;
  std::vector<std::string> lines;
  ChapterRuleUsed rule;
  std::vector<std::size_t> headings;
};

class HeadingTextTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(HeadingTextTest, Headings) {
  const TextCase& c = GetParam();
  const ChapterScan scan = Find(Text(c.lines));
  // Rule names are compared so that a failure prints readable names rather than bare enum values.
  EXPECT_EQ(ChapterRuleName(scan.rule), ChapterRuleName(c.rule));
  EXPECT_EQ(Lines(scan), c.headings);
}

// Auto-detection needs three numbered headings in rising order, with gaps and repeats allowed; two
// headings, or numbers out of order, give kNone. Named headings join a sequence but cannot form
// one, volumes restart chapter numbers, a contents list ahead of the text is left out, and Chinese
// beats English. Any line starting with $ selects the dollar rule, even a bare $ that gives no
// heading.
const TextCase kTexts[] = {
    {"TwoHeadingsAreNotEnough", {"第一章 甲", "文。", "第二章 乙", "文。"}, ChapterRuleUsed::kNone, {}},
    {"NumbersOutOfOrder",
     {"第三章 甲", "文。", "第一章 乙", "文。", "第五章 丙", "文。", "第二章 丁", "文。"},
     ChapterRuleUsed::kNone,
     {}},
    {"Hui", {"第一回 甲", "文。", "第二回 乙", "文。", "第三回 丙", "文。"}, ChapterRuleUsed::kChinese, {0, 2, 4}},
    {"GapsAndRepeatsStillASequence",
     {"第一章 甲", "文。", "第一章 甲（下）", "文。", "第三章 丙", "文。", "第七章 丁", "文。"},
     ChapterRuleUsed::kChinese,
     {0, 2, 4, 6}},
    {"VolumesRestartChapters",
     {"第一卷 风", "第一章 甲", "文。", "第二章 乙", "文。", "第二卷 云", "第一章 丙", "文。", "第二章 丁", "文。"},
     ChapterRuleUsed::kChinese,
     {0, 1, 3, 5, 6, 8}},
    {"NamedHeadingsJoin",
     {"楔子", "文。", "第一章 甲", "文。", "第二章 乙", "文。", "第三章 丙", "文。", "尾声", "文。", "番外", "文。"},
     ChapterRuleUsed::kChinese,
     {0, 2, 4, 6, 8, 10}},
    {"NamedHeadingsAloneAreNotEnough", {"楔子", "文。", "尾声", "文。", "后记", "文。"}, ChapterRuleUsed::kNone, {}},
    {"ContentsTableLeftOut",
     {"目录", "第一章 甲", "第二章 乙", "第三章 丙", "", "第一章 甲", "文。", "第二章 乙", "文。", "第三章 丙", "文。"},
     ChapterRuleUsed::kChinese,
     {5, 7, 9}},
    {"ContentsTableBeforeText",
     {"目录", "第一章 甲", "第二章 乙", "第三章 丙", "　　前言。", "第一章 甲", "文。", "第二章 乙", "文。", "第三章 丙", "文。"},
     ChapterRuleUsed::kChinese,
     {5, 7, 9}},
    {"ChineseBeforeEnglish",
     {"Chapter 1", "文。", "第一章 甲", "文。", "Chapter 2", "第二章 乙", "文。", "Chapter 3", "第三章 丙", "文。"},
     ChapterRuleUsed::kChinese,
     {2, 5, 8}},
    {"DollarLinesWin",
     {"第一章 甲", "文。", "$第二章 乙", "文。", "第三章 丙", "文。", "第四章 丁", "文。"},
     ChapterRuleUsed::kDollar,
     {2}},
    {"DollarAloneStillDollar", {"第一章 甲", "$", "第二章 乙", "文。", "第三章 丙", "文。"}, ChapterRuleUsed::kDollar, {}},
    {"NoText", {}, ChapterRuleUsed::kNone, {}},
};

INSTANTIATE_TEST_SUITE_P(Texts, HeadingTextTest, ::testing::ValuesIn(kTexts),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FindChapters, TitlesAreTheTrimmedLines) {
  const ChapterScan scan = Find(Text({"　　第一章　甲　", "文。", "\t第二章 乙 ", "文。", "第三章 丙\r", "文。"}));
  EXPECT_EQ(Titles(scan), (std::vector<std::string>{"第一章　甲", "第二章 乙", "第三章 丙"}));
}

TEST(FindChapters, SixHundredChapters) {
  std::vector<std::string> lines;
  for (int i = 1; i <= 600; ++i) {
    lines.push_back("第" + std::to_string(i) + "章 标题");
    lines.push_back("　　正文。");
  }
  const ChapterScan scan = Find(Text(lines));
  ASSERT_EQ(scan.headings.size(), 600u);
  EXPECT_EQ(scan.headings[599].line, 1198u);
  EXPECT_EQ(Shown(scan.headings[599].title), "第600章 标题");
}

TEST(FindChapters, EndOfTextByteEndsTheSearch) {
  // The 0x1A byte ends the search, so $乙 after it is never seen; dollar titles drop their leading
  // $.
  std::string gbk = Text({"$甲", "文。"}) + "\x1A" + Text({"$乙"});
  const ChapterScan scan = Find(gbk);
  EXPECT_EQ(Titles(scan), std::vector<std::string>{"甲"});
}

TEST(FindChapters, DollarRuleTakesDollarLinesOnly) {
  // Only one $ is stripped, so $$x gives the title $x, and the bare $ on the last line is no
  // heading.
  const std::string gbk = Text({"第一章 甲", "文。", "第二章 乙", "文。", "第三章 丙", "$$x", "$"});
  const ChapterScan scan = Find(gbk, "dollar");
  EXPECT_EQ(scan.rule, ChapterRuleUsed::kDollar);
  EXPECT_EQ(Lines(scan), std::vector<std::size_t>{5});
  EXPECT_EQ(Titles(scan), std::vector<std::string>{"$x"});
}

TEST(FindChapters, NoneFindsNothing) {
  const ChapterScan scan = Find(Encode(testing::kNovel, "GBK"), "none");
  EXPECT_EQ(scan.rule, ChapterRuleUsed::kNone);
  EXPECT_TRUE(scan.headings.empty());
}

TEST(FindChapters, UserRegexOnTrimmedShortLines) {
  const std::string long_line = "Part 9 " + std::string(kMaxHeadingBytes, 'x');
  const std::string gbk = Text({"  Part 1  ", "text", "Part two", "第二部分", "Part 3", long_line, "$Part 4"});
  // The pattern runs on the trimmed line, so "  Part 1  " matches ^ and $. One . covers the whole
  // character 二, and $Part 4 keeps its $ and fails.
  const ChapterScan scan = Find(gbk, R"(^Part \d+$|^第.部分)");
  EXPECT_EQ(scan.rule, ChapterRuleUsed::kRegex);
  EXPECT_EQ(Lines(scan), (std::vector<std::size_t>{0, 3, 4}));
  EXPECT_EQ(Titles(scan), (std::vector<std::string>{"Part 1", "第二部分", "Part 3"}));
}

TEST(ChapterRule, ParsesNamesAndExpressions) {
  ChapterRule rule;
  ASSERT_TRUE(ChapterRule::Parse("none", &rule).ok());
  EXPECT_EQ(rule.kind(), ChapterRule::Kind::kNone);
  ASSERT_TRUE(ChapterRule::Parse("dollar", &rule).ok());
  EXPECT_EQ(rule.kind(), ChapterRule::Kind::kDollar);
  ASSERT_TRUE(ChapterRule::Parse("^第.+章", &rule).ok());
  EXPECT_EQ(rule.kind(), ChapterRule::Kind::kRegex);
  EXPECT_EQ(rule.pattern(), "^第.+章");
  EXPECT_EQ(ChapterRule().kind(), ChapterRule::Kind::kAuto);
}

TEST(ChapterRule, ExpressionThatDoesNotCompile) {
  ChapterRule rule;
  const Status status = ChapterRule::Parse("第(.+章", &rule);
  ASSERT_FALSE(status.ok());
  EXPECT_NE(status.message().find("missing closing parenthesis"), std::string::npos) << status.message();
  EXPECT_EQ(rule.kind(), ChapterRule::Kind::kAuto);  // unchanged
  EXPECT_FALSE(ChapterRule::Parse("\xFF", &rule).ok());  // not UTF-8
}

}  // namespace
}  // namespace vellumtide
