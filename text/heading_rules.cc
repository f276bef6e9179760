#include "text/heading_rules.h"

#include <algorithm>
#include <bitset>
#include <map>
#include <memory>
#include <string>

#include "base/iconv_converter.h"
#include "kyd/gbk_text.h"
#include "text/heading_regex.h"
#include "text/line_ends.h"
#include "text/numerals.h"

namespace vellumtide {
namespace {

constexpr std::size_t kNoLine = static_cast<std::size_t>(-1);

// What may follow the number and its unit: separators, then a title that
// holds no sentence punctuation (a heading is no sentence).
#define VT_TITLE "[^，。；“”‘’「」『』,;]{0,40}"
#define VT_SEPARATORS "[\\s:：、.．·—\\-]"

// Group 1: the number; group 2: the unit.
constexpr char kChinesePattern[] =
    "^(?:正文\\s*)?[【\\[〔(（]?\\s*第\\s*"
    "([0-9０-９零〇一二两三四五六七八九十百千万壹贰叁肆伍陆柒捌玖拾佰仟萬兩貳參陸]{1,12})"
    "\\s*([章回节節集卷部篇])\\s*[】\\]〕)）]?" VT_SEPARATORS "*" VT_TITLE "$";

// Group 1: the number.
constexpr char kEnglishPattern[] =
    "^(?i:chapter)\\s*([0-9]{1,5}|[ivxlcdm]{1,10}|[IVXLCDM]{1,10})\\b"
    "(?:\\s*[:.\\-–—]?\\s*[^，。；“”,;]{0,60})?$";

constexpr char kNamedPattern[] =
    "^[【\\[〔]?(?:序章|序言|序幕|序|楔子|引子|引言|前言|后记|後記|尾声|尾聲|终章|終章|终曲|完本感言|"
    "番外篇?\\s*[0-9０-９一二三四五六七八九十百]*)[】\\]〕]?(?:" VT_SEPARATORS "+" VT_TITLE ")?$";

#undef VT_TITLE
#undef VT_SEPARATORS

// The characters a heading of any built-in rule starts with.
constexpr char kStartCharacters[] = "第正【[〔(（序楔引前后後尾终終完番Cc";

// The numbering group of each unit; volumes come after kFirstVolumeGroup.
const std::map<std::string_view, int> kUnitGroups = {
    {"章", 0}, {"回", 1}, {"节", 2}, {"節", 2}, {"卷", 3}, {"部", 4}, {"集", 5}, {"篇", 6},
};
constexpr int kFirstVolumeGroup = 3;

// Returns whether the numbers of a heading group run as a sequence.
bool LooksLikeSequence(const std::vector<std::int64_t>& numbers) {
  if (numbers.size() < 3) return false;
  std::size_t up = 0, down = 0;
  for (std::size_t i = 1; i < numbers.size(); ++i) {
    if (numbers[i] > numbers[i - 1]) ++up;
    if (numbers[i] < numbers[i - 1] && numbers[i] > 1) ++down;
  }
  return up >= 2 && down * 5 <= numbers.size() - 1;
}

bool OnlyGoesUp(const std::vector<std::int64_t>& numbers) {
  for (std::size_t i = 1; i < numbers.size(); ++i) {
    if (numbers[i] <= numbers[i - 1]) return false;
  }
  return true;
}

// Returns whether `candidate` starts the numbering of a run again at or
// before its first heading `first`: the text after a table of contents.
bool StartsAgain(const HeadingCandidate& candidate, const HeadingCandidate& first) {
  if (candidate.group != first.group) return false;
  return candidate.group < 0 ? candidate.title == first.title : candidate.number <= first.number;
}

// Returns `candidates` less their tables of contents: runs of three or
// more on neighbouring lines (blank lines between them aside), up to where
// the run's numbering starts again (the first chapter right after the
// table). REQUIRES: in line order.
std::vector<HeadingCandidate> WithoutContentsTables(std::vector<HeadingCandidate> candidates) {
  std::vector<HeadingCandidate> kept;
  std::size_t run_start = 0;
  for (std::size_t i = 1; i <= candidates.size(); ++i) {
    const bool continues = i < candidates.size() && candidates[i].previous_text_line == candidates[i - 1].line;
    if (continues) continue;
    std::size_t keep_from = run_start;
    if (i - run_start >= 3) {
      keep_from = i;
      for (std::size_t k = run_start + 1; k < i; ++k) {
        if (StartsAgain(candidates[k], candidates[run_start])) {
          keep_from = k;
          break;
        }
      }
    }
    for (std::size_t k = keep_from; k < i; ++k) kept.push_back(std::move(candidates[k]));
    run_start = i;
  }
  return kept;
}

// The compiled rules and what the scan needs to use them.
class BuiltInRules {
 public:
  BuiltInRules() : to_utf8_("UTF-8", "GBK") {
    for (const char* pattern : {kChinesePattern, kEnglishPattern, kNamedPattern}) {
      std::unique_ptr<HeadingRegex> regex;
      // The patterns are fixed; one that fails to compile is a bug caught
      // by every test.
      if (HeadingRegex::Compile(pattern, &regex).ok()) regexes_.push_back(std::move(regex));
    }
    for (const auto& regex : regexes_) matchers_.push_back(std::make_unique<HeadingRegex::Matcher>(*regex));
    IconvConverter to_gbk("GBK", "UTF-8");
    std::string_view starts = kStartCharacters;
    std::string gbk;
    if (to_gbk.valid()) to_gbk.Convert(&starts, &gbk);
    for (std::size_t i = 0; i < gbk.size();) {
      const unsigned lead = static_cast<unsigned char>(gbk[i]);
      if (lead > 0x80 && i + 1 < gbk.size()) {
        starts_.set(lead << 8 | static_cast<unsigned char>(gbk[i + 1]));
        i += 2;
      } else {
        starts_.set(lead);
        i += 1;
      }
    }
  }

  bool ready() const { return matchers_.size() == 3; }

  // Returns whether `line` (GBK, blanks left out) starts with a character
  // a heading may start with.
  bool MayBeHeading(std::string_view line) const {
    const unsigned lead = static_cast<unsigned char>(line[0]);
    if (lead <= 0x80 || line.size() == 1) return starts_.test(lead);
    return starts_.test(lead << 8 | static_cast<unsigned char>(line[1]));
  }

  // Files `line` (GBK, blanks left out) under the rule that matches it.
  void Classify(const HeadingCandidate& base, std::string_view line, std::vector<HeadingCandidate>* chinese,
                std::vector<HeadingCandidate>* english, std::vector<HeadingCandidate>* named) {
    utf8_.clear();
    AppendGbkAsUtf8(&to_utf8_, line, &utf8_);
    HeadingCandidate candidate = base;
    candidate.title = std::string(line);
    if (matchers_[0]->Match(utf8_)) {
      const std::optional<std::int64_t> number = ParseNumeral(matchers_[0]->group(1));
      const auto group = kUnitGroups.find(matchers_[0]->group(2));
      if (!number || group == kUnitGroups.end()) return;
      candidate.number = *number;
      candidate.group = group->second;
      chinese->push_back(std::move(candidate));
    } else if (matchers_[1]->Match(utf8_)) {
      const std::optional<std::int64_t> number = ParseNumeral(matchers_[1]->group(1));
      if (!number) return;
      candidate.number = *number;
      candidate.group = 0;
      english->push_back(std::move(candidate));
    } else if (matchers_[2]->Match(utf8_)) {
      named->push_back(std::move(candidate));
    }
  }

 private:
  std::vector<std::unique_ptr<HeadingRegex>> regexes_;
  std::vector<std::unique_ptr<HeadingRegex::Matcher>> matchers_;
  IconvConverter to_utf8_;
  // The characters a heading may start with: single bytes by their value,
  // two-byte characters by lead << 8 | trail.
  std::bitset<65536> starts_;
  std::string utf8_;
};

}  // namespace

std::vector<HeadingCandidate> JudgeHeadings(std::vector<HeadingCandidate> numbered,
                                            std::vector<HeadingCandidate> named) {
  std::vector<HeadingCandidate> all = std::move(numbered);
  all.insert(all.end(), std::make_move_iterator(named.begin()), std::make_move_iterator(named.end()));
  std::sort(all.begin(), all.end(), [](const auto& a, const auto& b) { return a.line < b.line; });
  all = WithoutContentsTables(std::move(all));

  std::map<int, std::vector<std::int64_t>> numbers;
  for (const HeadingCandidate& candidate : all) {
    if (candidate.group >= 0) numbers[candidate.group].push_back(candidate.number);
  }
  std::map<int, bool> accepted;
  bool counts = false;
  for (const auto& [group, values] : numbers) {
    accepted[group] = LooksLikeSequence(values);
    counts = counts || accepted[group];
  }
  if (!counts) return {};
  for (const auto& [group, values] : numbers) {
    if (group >= kFirstVolumeGroup && OnlyGoesUp(values)) accepted[group] = true;
  }

  std::vector<HeadingCandidate> headings;
  for (HeadingCandidate& candidate : all) {
    if (candidate.group < 0 || accepted[candidate.group]) headings.push_back(std::move(candidate));
  }
  return headings;
}

ChapterScan FindBuiltInHeadings(std::string_view gbk) {
  ChapterScan scan;
  BuiltInRules rules;
  if (!rules.ready()) return scan;

  std::vector<HeadingCandidate> chinese, english, named;
  std::size_t last_text_line = kNoLine;
  ForEachLine(gbk, [&](std::size_t number, std::string_view line) {
    // Leading blanks first: most lines are text, and their first
    // character decides.
    std::size_t lead = 0;
    for (;;) {
      if (lead < line.size() && (line[lead] == ' ' || line[lead] == '\t' || line[lead] == '\r')) {
        lead += 1;
      } else if (lead + 1 < line.size() && line[lead] == '\xA1' && line[lead + 1] == '\xA1') {
        lead += 2;
      } else {
        break;
      }
    }
    if (lead == line.size()) return;  // a blank line
    HeadingCandidate base;
    base.line = number;
    base.previous_text_line = last_text_line;
    last_text_line = number;
    if (line.size() - lead > 2 * kMaxHeadingBytes || !rules.MayBeHeading(line.substr(lead))) return;
    const std::string_view trimmed = TrimGbkBlanks(line);
    if (trimmed.size() > kMaxHeadingBytes) return;
    rules.Classify(base, trimmed, &chinese, &english, &named);
  });

  for (auto [rule, candidates] : {std::pair{ChapterRuleUsed::kChinese, &chinese},
                                  std::pair{ChapterRuleUsed::kEnglish, &english}}) {
    std::vector<HeadingCandidate> headings = JudgeHeadings(std::move(*candidates), named);
    if (headings.empty()) continue;
    scan.rule = rule;
    for (HeadingCandidate& heading : headings) scan.headings.push_back({heading.line, std::move(heading.title)});
    break;
  }
  return scan;
}

}  // namespace vellumtide
