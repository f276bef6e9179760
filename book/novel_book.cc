/*
 * Holds one novel's state between a front end's steps. Take installs a decoded text and resets
 * everything derived from it. FindChapters measures the lines and lists the chapters with their
 * table titles and sizes. Plan turns the ticked chapters into a BookPlan numbered as found, and
 * Write hands lines and plan to a new BookWriter. Each step clears what later steps built, so a
 * change upstream needs the later steps run again.
 */
#include "book/novel_book.h"

#include <utility>

#include "base/path_rules.h"

namespace vellumtide {

void NovelBook::Take(std::string path, DecodedText text) {
  path_ = std::move(path);
  gbk_ = std::move(text.gbk);
  // A moved-from string need not be empty; clearing it keeps the gbk out of decoded_.
  text.gbk = std::string();
  decoded_ = std::move(text);
  rule_used_ = ChapterRuleUsed::kNone;
  // lines_ views the old gbk_, which the move just replaced, so it is dropped and marked
  // unmeasured.
  lines_ = NovelLines();
  measured_ = false;
  chapters_.clear();
  table_titles_.clear();
  plan_ = BookPlan{};
}

void NovelBook::FindChapters(const ChapterRule& rule) {
  const ChapterScan scan = vellumtide::FindChapters(gbk_, rule);
  rule_used_ = scan.rule;
  // "$" lines convert as they always have; any other rule names its lines,
  // and none names no line, so that a "$" stays text.
  const ChapterMarks marks = scan.rule == ChapterRuleUsed::kDollar ? ChapterMarks::kDollar : ChapterMarks::kLines;
  // Measuring depends only on gbk_, the marks and the map, so it is redone only when the marks
  // change.
  if (!measured_ || lines_.marks() != marks) {
    lines_ = NovelLines::Measure(gbk_, marks, map_);
    measured_ = true;
  }
  plan_ = BookPlan{};
  chapters_.clear();
  table_titles_.clear();
  if (marks == ChapterMarks::kDollar) {
    for (const PlanHeading& heading : lines_.dollar_headings()) {
      // The title as the line reads, less the "$".
      chapters_.push_back({heading.line, std::string(lines_.line(heading.line).substr(1))});
      table_titles_.push_back(heading.title);
    }
  } else {
    for (const Heading& heading : scan.headings) {
      std::string title = lines_.HeadingTitle(heading.line);
      if (title.empty()) continue;  // no chapter, as ConvertText makes none
      chapters_.push_back({heading.line, heading.title});
      table_titles_.push_back(std::move(title));
    }
  }
  // Each chapter's content runs to the next chapter found.
  for (std::size_t k = 0; k < chapters_.size(); ++k) {
    const std::size_t end = k + 1 < chapters_.size() ? chapters_[k + 1].line : lines_.line_count();
    std::uint64_t bytes = 0;
    for (std::size_t i = chapters_[k].line; i < end; ++i) bytes += lines_.content_bytes(i) + 1;
    // Each line adds its bytes plus the CR joining it to the next, and the last CR is taken off.
    // For example, lines of 10 and 5 bytes give 11 + 6 - 1 = 16. A chapter always holds its
    // heading line, so the sum is never 0 before the subtraction.
    chapters_[k].bytes = bytes - 1;
  }
}

std::string NovelBook::name() const { return std::string(FileNameOf(PathBase(path_))); }

std::string NovelBook::DefaultFolder() const { return std::string(FolderOf(path_)); }

Status NovelBook::Plan(const BookOptions& options) {
  // Cleared first so that a failed plan leaves none.
  plan_ = BookPlan{};
  std::vector<PlanHeading> headings;
  std::vector<std::int32_t> numbers{0};  // the found chapter's number of each heading, from 1
  for (std::size_t k = 0; k < chapters_.size(); ++k) {
    if (!chapters_[k].ticked) continue;
    headings.push_back({chapters_[k].line, table_titles_[k]});
    // numbers[0] stays 0 so that the plan's 0 for "no chapter" maps to 0. For example, with
    // chapter 2 of 4 unticked, numbers is {0, 1, 3, 4}.
    numbers.push_back(static_cast<std::int32_t>(k + 1));
  }
  BookPlan plan;
  const Status status = PlanBooks(lines_, headings, name(), options, &plan);
  if (!status.ok()) return status.WithPath(path_);
  // Chapters are numbered as they were found, unticked ones included.
  for (PlannedBook& book : plan.books) {
    book.first_chapter = numbers[static_cast<std::size_t>(book.first_chapter)];
    book.last_chapter = numbers[static_cast<std::size_t>(book.last_chapter)];
    for (PlannedChapter& chapter : book.chapters) chapter.number = numbers[static_cast<std::size_t>(chapter.number)];
  }
  plan_ = std::move(plan);
  return Status::OK();
}

BookWriteResult NovelBook::Write(const std::string& folder, ScrambleClock clock,
                                 const BookWriter::Progress& progress) const {
  // A fresh writer per call lets Write stay const.
  BookWriter writer(clock);
  return writer.Write(lines_, plan_, folder, name(), progress);
}

Status LoadNovelBook(const std::string& path, NovelDecoder& decoder, const ChapterRule& rule, NovelBook* novel) {
  DecodedText text = decoder.DecodeFile(path);
  // A failed decode leaves *novel as it was.
  if (!text.ok()) return text.status;
  novel->Take(path, std::move(text));
  novel->FindChapters(rule);
  return Status::OK();
}

}  // namespace vellumtide
