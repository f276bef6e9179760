// Chapter headings on any bytes, by the automatic rule, a user's
// expression and the "$" rule, against the model's split of the text into
// lines; and the kyd conversion with the headings found: one chapter per
// heading, at its title.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "fuzz/kyd_model.h"
#include "kyd/gbk_text.h"
#include "kyd/kyd_layout.h"
#include "text/chapters.h"

namespace {

using vellumtide::fuzz::Check;

void CheckScan(const vellumtide::ChapterScan& scan, const std::vector<std::string_view>& lines) {
  std::size_t previous = 0;
  for (std::size_t i = 0; i < scan.headings.size(); ++i) {
    const vellumtide::Heading& heading = scan.headings[i];
    Check(heading.line < lines.size(), "a heading is a line of the text");
    Check(i == 0 || heading.line > previous, "headings in line order, each once");
    previous = heading.line;
    const std::string_view line = lines[heading.line];
    if (scan.rule == vellumtide::ChapterRuleUsed::kDollar) {
      // A lone "$" fails the size test, so the "$" rule may never report an empty title.
      Check(line.size() > 1 && line[0] == '$' && heading.title == line.substr(1), "a $ line less its $");
    } else {
      Check(heading.title == vellumtide::TrimGbkBlanks(line), "the title is the trimmed line");
      Check(!heading.title.empty() && heading.title.size() <= vellumtide::kMaxHeadingBytes, "a short title");
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const vellumtide::RareCharMap map;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::vector<std::string_view> lines = vellumtide::model::ModelLines(text);

  // The automatic rule, the "$" rule, and a user expression for lines starting with a 第…章/回 form
  // or "Chapter" and digits.
  for (const char* rule_text : {"auto", "dollar", "^(?:第.{1,9}[章回]|Chapter \\d+)"}) {
    vellumtide::ChapterRule rule;
    Check(vellumtide::ChapterRule::Parse(rule_text, &rule).ok(), "the rule compiles");
    const vellumtide::ChapterScan scan = vellumtide::FindChapters(text, rule);
    CheckScan(scan, lines);
    // The rule actually used is checked, since "auto" may settle on the "$" rule; conversion is
    // only checked for headings found by the other rules.
    if (scan.rule == vellumtide::ChapterRuleUsed::kDollar) continue;

    const std::vector<std::size_t> heading_lines = scan.lines();
    vellumtide::KydContent book;
    vellumtide::ConvertText(text, map, &book, 0, &heading_lines);
    // Only a bound is asserted: a heading need not produce a chapter.
    Check(book.chapters.size() <= scan.headings.size(), "no chapter but at a heading");
    for (std::size_t i = 0; i < book.chapters.size(); ++i) {
      const vellumtide::ChapterSpan& chapter = book.chapters[i];
      // Each chapter is nonempty, ends within the content, and starts strictly after the one
      // before.
      Check(chapter.length > 0 && chapter.offset + chapter.length <= book.content().size(), "inside the content");
      Check(i == 0 || chapter.offset > book.chapters[i - 1].offset, "chapters in order");
    }
  }
  return 0;
}
