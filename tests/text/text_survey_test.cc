#include "text/text_survey.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kyd/rare_chars.h"
#include "tests/text/text_samples.h"
#include "text/coverage.h"

namespace vellumtide {
namespace {

using testing::Encode;

// A text with every kind of thing the survey looks at: headings, a table of
// contents, blanked characters (one cut by no line end), CR LF and LF, a
// long line and a long "$"-less line of blanks, and bytes after a 0x1A.
std::string MixedText() {
  std::string utf8 = "目录\n第一章 甲\n第二章 乙\n第三章 丙\n\n";
  for (int i = 1; i <= 5; ++i) {
    utf8 += "第" + std::to_string(i) + "章 标题們\r\n　　正文，說了些什麼。\n";
    utf8 += std::string(1500, 'x') + "\n" + std::string(1100, ' ') + "\n";
  }
  return Encode(utf8, "GBK") + "\xB0\n\xD6" "a\x1A" "\xB5\xDA" "6\xD5\xC2";
}

struct Whole {
  LineEnds line_ends;
  TextLosses losses;
  ChapterScan chapters;
};

Whole SurveyWhole(std::string_view text, const ChapterRule& rule, const RareCharMap& map) {
  Whole whole{LineEndsOf(text), {}, FindChapters(text, rule)};
  CountBlankedCharacters(text, map, &whole.losses);
  return whole;
}

void ExpectSame(const TextSurvey& survey, const Whole& whole, const std::string& where) {
  EXPECT_EQ(LineEndsName(survey.line_ends), LineEndsName(whole.line_ends)) << where;
  EXPECT_EQ(survey.losses.blanked, whole.losses.blanked) << where;
  EXPECT_EQ(survey.losses.examples, whole.losses.examples) << where;
  EXPECT_EQ(ChapterRuleName(survey.chapters.rule), ChapterRuleName(whole.chapters.rule)) << where;
  EXPECT_EQ(survey.chapters.lines(), whole.chapters.lines()) << where;
}

// Cut into two pieces anywhere, or into pieces of any one size, a text
// tells what it tells whole.
TEST(TextSurveyor, PiecesTellWhatTheWholeTells) {
  const RareCharMap map;
  const std::string text = MixedText();
  // The expression takes the table of contents too; the built-in rules
  // leave it out.
  const std::pair<const char*, std::size_t> rules[] = {{"auto", 5}, {"dollar", 0}, {"^第.章", 8}};
  for (const auto& [rule_text, headings] : rules) {
    ChapterRule rule;
    ASSERT_TRUE(ChapterRule::Parse(rule_text, &rule).ok());
    const Whole whole = SurveyWhole(text, rule, map);
    ASSERT_EQ(whole.chapters.headings.size(), headings) << rule_text;
    for (std::size_t cut = 0; cut <= text.size(); cut += 7) {
      TextSurveyor surveyor(map, rule);
      if (surveyor.Add(std::string_view(text).substr(0, cut))) surveyor.Add(std::string_view(text).substr(cut));
      ExpectSame(surveyor.Finish(), whole, std::string(rule_text) + " cut at " + std::to_string(cut));
    }
    for (std::size_t size : {1, 2, 3, 1000}) {
      TextSurveyor surveyor(map, rule);
      for (std::size_t at = 0; at < text.size() && surveyor.Add(std::string_view(text).substr(at, size)); at += size) {
      }
      ExpectSame(surveyor.Finish(), whole, std::string(rule_text) + " in pieces of " + std::to_string(size));
    }
  }
}

TEST(TextSurveyor, DollarLinesKeepTheirWholeTitles) {
  const RareCharMap map;
  const std::string title(3000, 'y');
  const std::string text = "$" + title + "\r\n\n$\n$x";
  TextSurveyor surveyor(map, ChapterRule());
  for (std::size_t at = 0; at < text.size(); at += 100) surveyor.Add(std::string_view(text).substr(at, 100));
  const TextSurvey survey = surveyor.Finish();
  EXPECT_EQ(survey.chapters.rule, ChapterRuleUsed::kDollar);
  ASSERT_EQ(survey.chapters.headings.size(), 2u);
  EXPECT_EQ(survey.chapters.headings[0].title, title);
  EXPECT_EQ(survey.chapters.headings[1].title, "x");
  EXPECT_EQ(survey.chapters.headings[1].line, 3u);
}

}  // namespace
}  // namespace vellumtide
