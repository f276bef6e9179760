// Chapter headings: which lines of a GBK text begin chapters.
//
// "$" lines are the reader's own marks. Novels as found on the web use
// headings instead ("第一章 重逢", "第12回", "楔子", "Chapter 3"); the
// built-in rules find those, preferring no chapter to a false one: a rule
// counts only when it finds at least three headings whose numbers run on
// as a sequence, and a heading is a short line of its own, never a
// sentence that happens to begin with 第.
#ifndef VELLUMTIDE_TEXT_CHAPTERS_H_
#define VELLUMTIDE_TEXT_CHAPTERS_H_

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/status.h"

namespace vellumtide {

class HeadingRegex;

// Lines longer than this (after leading and trailing blanks are left out)
// are never headings.
inline constexpr std::size_t kMaxHeadingBytes = 120;
// Lines longer than this are text, whatever their bytes: a reader of a text
// in pieces need keep no more of a line (a "$" line aside).
inline constexpr std::size_t kMaxScannedLineBytes = 1024;

// The rule that says which lines are headings, as the user chose it.
class ChapterRule {
 public:
  enum class Kind {
    kAuto,    // "$" lines when there are any, else the built-in rules
    kDollar,  // lines starting with "$"
    kNone,    // no chapters
    kRegex,   // lines the user's regular expression matches
  };

  // The automatic rule.
  ChapterRule();
  ~ChapterRule();
  ChapterRule(const ChapterRule&);
  ChapterRule& operator=(const ChapterRule&);

  // Parses `text`: "auto", "dollar", "none", or else a regular expression
  // (PCRE2 syntax, UTF-8) that a heading line, its blanks left out,
  // matches. Fails with PCRE2's message when the expression does not
  // compile.
  static Status Parse(std::string_view text, ChapterRule* rule);

  Kind kind() const { return kind_; }
  // The regular expression of a kRegex rule.
  const std::string& pattern() const { return pattern_; }
  const HeadingRegex* regex() const { return regex_.get(); }

 private:
  Kind kind_ = Kind::kAuto;
  std::string pattern_;
  std::shared_ptr<const HeadingRegex> regex_;
};

// The rule that gave a text its chapters.
enum class ChapterRuleUsed {
  kNone,     // no chapters: the reader's table gets the first line only
  kDollar,   // "$" lines
  kChinese,  // 第…章/回/节/卷/部/集/篇 headings (with 序章, 楔子, 尾声, ...)
  kEnglish,  // Chapter N headings (with the same named ones)
  kRegex,    // the user's expression
};

// Returns "none", "dollar", "chinese", "english" or "regex".
std::string_view ChapterRuleName(ChapterRuleUsed rule);

struct Heading {
  std::size_t line = 0;  // line number from 0, as the core counts lines
  // GBK bytes: the line without its leading and trailing blanks (spaces,
  // tabs, ideographic spaces); for a "$" line, all of it after the "$".
  std::string title;
};

struct ChapterScan {
  ChapterRuleUsed rule = ChapterRuleUsed::kNone;
  std::vector<Heading> headings;  // in line order

  // Returns the line numbers of the headings, for ConvertText.
  std::vector<std::size_t> lines() const;
};

// Returns the headings of `gbk` (its lines as base/line_reader.h reads
// them) under `rule`. kAuto takes "$" lines when any line starts with "$"
// (so such files convert as they always have), else the first built-in
// rule that counts, else none.
ChapterScan FindChapters(std::string_view gbk, const ChapterRule& rule);

class BuiltInHeadings;
class HeadingRegexLines;

// FindChapters over a text handed over line by line (a file read in
// pieces).
class ChapterScanner {
 public:
  explicit ChapterScanner(ChapterRule rule);
  ~ChapterScanner();
  ChapterScanner(const ChapterScanner&) = delete;
  ChapterScanner& operator=(const ChapterScanner&) = delete;

  // Takes line `number` (from 0, in order), without its line end. A line
  // longer than kMaxScannedLineBytes that does not start with "$" may be
  // given cut to its first kMaxScannedLineBytes + 1 bytes.
  void Line(std::size_t number, std::string_view line);

  // Returns the headings of the lines taken.
  ChapterScan Finish();

 private:
  ChapterRule rule_;
  bool dollar_line_ = false;  // a line started with "$"
  std::vector<Heading> headings_;  // "$" lines, or lines the expression matched
  std::unique_ptr<BuiltInHeadings> built_in_;  // for kAuto
  std::unique_ptr<HeadingRegexLines> regex_;   // for kRegex
};

}  // namespace vellumtide

#endif  // VELLUMTIDE_TEXT_CHAPTERS_H_
