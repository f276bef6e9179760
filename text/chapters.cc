#include "text/chapters.h"

#include <cstring>

#include "base/iconv_converter.h"
#include "kyd/gbk_text.h"
#include "text/heading_regex.h"
#include "text/heading_rules.h"
#include "text/line_ends.h"

namespace vellumtide {
namespace {

// Returns whether a line of `gbk` starts with "$".
bool HasDollarLine(std::string_view gbk) {
  gbk = CutAtEndOfText(gbk);
  // "$" is rare in a novel: look for it, then at the byte before it.
  for (std::size_t at = gbk.find('$'); at != std::string_view::npos; at = gbk.find('$', at + 1)) {
    if (at == 0 || gbk[at - 1] == '\n') return true;
  }
  return false;
}

ChapterScan FindDollarLines(std::string_view gbk) {
  ChapterScan scan;
  scan.rule = ChapterRuleUsed::kDollar;
  ForEachLine(gbk, [&](std::size_t number, std::string_view line) {
    // A "$" with nothing after it makes no chapter.
    if (line.size() > 1 && line[0] == '$') scan.headings.push_back({number, std::string(line.substr(1))});
  });
  return scan;
}

ChapterScan FindRegexLines(std::string_view gbk, const HeadingRegex& regex) {
  ChapterScan scan;
  scan.rule = ChapterRuleUsed::kRegex;
  HeadingRegex::Matcher matcher(regex);
  IconvConverter to_utf8("UTF-8", "GBK");
  std::string utf8;
  ForEachLine(gbk, [&](std::size_t number, std::string_view line) {
    if (line.empty() || line.size() > 2 * kMaxHeadingBytes) return;
    const std::string_view trimmed = TrimGbkBlanks(line);
    if (trimmed.empty() || trimmed.size() > kMaxHeadingBytes) return;
    utf8.clear();
    AppendGbkAsUtf8(&to_utf8, trimmed, &utf8);
    if (matcher.Match(utf8)) scan.headings.push_back({number, std::string(trimmed)});
  });
  return scan;
}

}  // namespace

ChapterRule::ChapterRule() = default;
ChapterRule::~ChapterRule() = default;
ChapterRule::ChapterRule(const ChapterRule&) = default;
ChapterRule& ChapterRule::operator=(const ChapterRule&) = default;

Status ChapterRule::Parse(std::string_view spec, ChapterRule* rule) {
  ChapterRule parsed;
  if (spec == "auto") {
    parsed.kind_ = Kind::kAuto;
  } else if (spec == "dollar") {
    parsed.kind_ = Kind::kDollar;
  } else if (spec == "none") {
    parsed.kind_ = Kind::kNone;
  } else {
    std::unique_ptr<HeadingRegex> regex;
    Status status = HeadingRegex::Compile(spec, &regex);
    if (!status.ok()) return status;
    parsed.kind_ = Kind::kRegex;
    parsed.pattern_ = std::string(spec);
    parsed.regex_ = std::move(regex);
  }
  *rule = std::move(parsed);
  return Status::OK();
}

std::string_view ChapterRuleName(ChapterRuleUsed rule) {
  switch (rule) {
    case ChapterRuleUsed::kNone:
      return "none";
    case ChapterRuleUsed::kDollar:
      return "dollar";
    case ChapterRuleUsed::kChinese:
      return "chinese";
    case ChapterRuleUsed::kEnglish:
      return "english";
    case ChapterRuleUsed::kRegex:
      return "regex";
  }
  return "none";
}

std::vector<std::size_t> ChapterScan::lines() const {
  std::vector<std::size_t> numbers;
  numbers.reserve(headings.size());
  for (const Heading& heading : headings) numbers.push_back(heading.line);
  return numbers;
}

ChapterScan FindChapters(std::string_view gbk, const ChapterRule& rule) {
  switch (rule.kind()) {
    case ChapterRule::Kind::kAuto:
      return HasDollarLine(gbk) ? FindDollarLines(gbk) : FindBuiltInHeadings(gbk);
    case ChapterRule::Kind::kDollar:
      return FindDollarLines(gbk);
    case ChapterRule::Kind::kNone:
      return ChapterScan();
    case ChapterRule::Kind::kRegex:
      return FindRegexLines(gbk, *rule.regex());
  }
  return ChapterScan();
}

}  // namespace vellumtide
