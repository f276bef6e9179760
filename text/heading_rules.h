// The built-in heading rules: Chinese numbered headings (第…章/回/节/卷/
// 部/集/篇), English ones (Chapter N), and named ones (序章, 楔子, 尾声,
// 番外, ...) that join whichever numbered rule counts.
#ifndef VELLUMTIDE_TEXT_HEADING_RULES_H_
#define VELLUMTIDE_TEXT_HEADING_RULES_H_

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "text/chapters.h"

namespace vellumtide {

// A line that a built-in rule matched, before the rule is judged.
struct HeadingCandidate {
  std::size_t line = 0;
  // The line number of the last non-blank line before it, or npos.
  std::size_t previous_text_line = static_cast<std::size_t>(-1);
  std::string title;         // GBK, blanks left out
  int group = -1;            // which numbering it belongs to; -1: named
  std::int64_t number = -1;  // its number, -1 for named headings
};

// Returns the candidates that make up the headings of a numbered rule
// (`numbered`, with the `named` ones), in line order, or nothing when the
// rule does not count. Runs of three or more candidates on neighbouring
// lines are a table of contents and are left out, up to where their
// numbering starts again. A numbering counts when
// at least three headings remain in it, at least two steps go up and at
// most one in five goes down (other than back to 1, as a new volume
// does); then numberings of volumes (卷, 部, 集, 篇) that only go up join
// it, and so do the named headings.
std::vector<HeadingCandidate> JudgeHeadings(std::vector<HeadingCandidate> numbered,
                                            std::vector<HeadingCandidate> named);

// Returns the headings of `gbk` by the built-in rules, the first rule
// that counts winning (Chinese before English); kNone and no headings
// when none counts.
ChapterScan FindBuiltInHeadings(std::string_view gbk);

}  // namespace vellumtide

#endif  // VELLUMTIDE_TEXT_HEADING_RULES_H_
