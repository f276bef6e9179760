/*
 * Finds which lines of a GBK text start chapters. ChapterRule::Parse turns the user's text into a
 * kind, compiling the expression for kRegex. ChapterScanner takes numbered lines in order and
 * keeps "$" headings. Under kAuto it passes other lines to BuiltInHeadings until a "$" line
 * appears, and under kRegex it hands each line to HeadingRegexLines. Finish then chooses which
 * result to return. FindChapters runs a scanner over a whole text read with LineReader.
 */
#include "text/chapters.h"

#include <utility>

#include "base/iconv_converter.h"
#include "base/line_reader.h"
#include "kyd/gbk_text.h"
#include "text/heading_regex.h"
#include "text/heading_rules.h"

namespace vellumtide {
// The user's expression over short lines, their blanks left out.
class HeadingRegexLines {
 public:
  // The expression is UTF-8 while the lines are GBK, so each candidate is converted first.
  explicit HeadingRegexLines(const HeadingRegex& regex) : matcher_(regex), to_utf8_("UTF-8", "GBK") {}

  void Line(std::size_t number, std::string_view line, std::vector<Heading>* headings) {
    // Lines over 240 bytes are dropped untrimmed, even when trimming their blanks would bring them
    // under 120.
    if (line.empty() || line.size() > 2 * kMaxHeadingBytes) return;
    const std::string_view trimmed = TrimGbkBlanks(line);
    // For example, 125 bytes with 10 blanks trim to 115 and are matched.
    if (trimmed.empty() || trimmed.size() > kMaxHeadingBytes) return;
    utf8_.clear();
    AppendGbkAsUtf8(&to_utf8_, trimmed, &utf8_);
    // The title keeps the trimmed GBK bytes, not the UTF-8 form that was matched.
    if (matcher_.Match(utf8_)) headings->push_back({number, std::string(trimmed)});
  }

 private:
  HeadingRegex::Matcher matcher_;
  IconvConverter to_utf8_;
  std::string utf8_;
};


ChapterRule::ChapterRule() = default;
ChapterRule::~ChapterRule() = default;
ChapterRule::ChapterRule(const ChapterRule&) = default;
ChapterRule& ChapterRule::operator=(const ChapterRule&) = default;

// `*rule` changes only on success. The keywords match exactly, so any other text, "Auto" included,
// is compiled as an expression.
Status ChapterRule::Parse(std::string_view text, ChapterRule* rule) {
  ChapterRule parsed;
  if (text == "auto") {
    parsed.kind_ = Kind::kAuto;
  } else if (text == "dollar") {
    parsed.kind_ = Kind::kDollar;
  } else if (text == "none") {
    parsed.kind_ = Kind::kNone;
  } else {
    std::unique_ptr<HeadingRegex> regex;
    Status status = HeadingRegex::Compile(text, &regex);
    if (!status.ok()) return status;
    parsed.kind_ = Kind::kRegex;
    parsed.pattern_ = std::string(text);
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
  // Reached only for a value outside the enumerators.
  return "none";
}

std::vector<std::size_t> ChapterScan::lines() const {
  std::vector<std::size_t> numbers;
  numbers.reserve(headings.size());
  for (const Heading& heading : headings) numbers.push_back(heading.line);
  return numbers;
}

ChapterScanner::ChapterScanner(ChapterRule rule) : rule_(std::move(rule)) {
  // Only the helper the kind uses is made; the other pointer stays null.
  if (rule_.kind() == ChapterRule::Kind::kAuto) built_in_ = std::make_unique<BuiltInHeadings>();
  if (rule_.kind() == ChapterRule::Kind::kRegex) regex_ = std::make_unique<HeadingRegexLines>(*rule_.regex());
}

ChapterScanner::~ChapterScanner() = default;

void ChapterScanner::Line(std::size_t number, std::string_view line) {
  switch (rule_.kind()) {
    case ChapterRule::Kind::kAuto:
    case ChapterRule::Kind::kDollar:
      // kAuto and kDollar share this branch, and built_in_ is null under kDollar.
      if (!line.empty() && line[0] == '$') {
        dollar_line_ = true;
        // A "$" with nothing after it makes no chapter.
        if (line.size() > 1) headings_.push_back({number, std::string(line.substr(1))});
      } else if (built_in_ && !dollar_line_) {
        built_in_->Line(number, line);  // needless once "$" lines decide
      }
      break;
    case ChapterRule::Kind::kRegex:
      regex_->Line(number, line, &headings_);
      break;
    case ChapterRule::Kind::kNone:
      break;
  }
}

ChapterScan ChapterScanner::Finish() {
  ChapterScan scan;
  switch (rule_.kind()) {
    case ChapterRule::Kind::kAuto:
      // With no "$" line, headings_ is empty and the built-in result stands.
      if (!dollar_line_) return built_in_->Finish();
      [[fallthrough]];
    case ChapterRule::Kind::kDollar:
      scan.rule = ChapterRuleUsed::kDollar;
      break;
    case ChapterRule::Kind::kRegex:
      scan.rule = ChapterRuleUsed::kRegex;
      break;
    case ChapterRule::Kind::kNone:
      // No chapters: rule kNone and no headings.
      return scan;
  }
  scan.headings = std::move(headings_);
  return scan;
}

ChapterScan FindChapters(std::string_view gbk, const ChapterRule& rule) {
  ChapterScanner scanner(rule);
  LineReader lines(gbk);
  // Lines are numbered from 0, in the order LineReader returns them.
  for (std::size_t number = 0; !lines.AtEnd(); ++number) scanner.Line(number, lines.Next());
  return scanner.Finish();
}

}  // namespace vellumtide
