#include "book/novel_book.h"

#include <algorithm>
#include <utility>

#include "base/file_io.h"
#include "base/path_rules.h"

namespace vellumtide {

void NovelBook::Take(std::string path, std::string gbk, ChapterMarks marks, std::vector<FoundChapter> headings) {
  path_ = std::move(path);
  gbk_ = std::move(gbk);
  lines_ = NovelLines::Measure(gbk_, marks, map_);
  AssignChapters(std::move(headings));
}

void NovelBook::SetChapters(ChapterMarks marks, std::vector<FoundChapter> headings) {
  if (lines_.marks() != marks) lines_ = NovelLines::Measure(gbk_, marks, map_);
  AssignChapters(std::move(headings));
}

void NovelBook::AssignChapters(std::vector<FoundChapter> headings) {
  plan_ = BookPlan{};
  if (lines_.marks() == ChapterMarks::kDollar) {
    headings.clear();
    for (const PlanHeading& heading : lines_.dollar_headings()) {
      // The title as the line reads, less the "$".
      headings.push_back({heading.line, std::string(lines_.line(heading.line).substr(1)), 0, true});
    }
  }
  // Each chapter's content runs to the next chapter found.
  for (std::size_t k = 0; k < headings.size(); ++k) {
    const std::size_t end = k + 1 < headings.size() ? headings[k + 1].line : lines_.line_count();
    std::uint64_t bytes = 0;
    for (std::size_t i = headings[k].line; i < end; ++i) bytes += lines_.content_bytes(i) + 1;
    headings[k].bytes = bytes - 1;
    headings[k].ticked = true;
  }
  chapters_ = std::move(headings);
}

std::string NovelBook::name() const { return std::string(FileNameOf(PathBase(path_))); }

std::string NovelBook::DefaultFolder() const { return std::string(FolderOf(path_)); }

Status NovelBook::Plan(const BookOptions& options) {
  plan_ = BookPlan{};
  std::vector<PlanHeading> headings;
  std::vector<std::int32_t> numbers{0};  // the found chapter's number of each heading's, from 1
  // The "$" lines' titles as the table holds them (converted), of the
  // chapters ticked.
  const std::vector<PlanHeading>& marked = lines_.dollar_headings();
  for (std::size_t k = 0; k < chapters_.size(); ++k) {
    if (!chapters_[k].ticked) continue;
    if (lines_.marks() != ChapterMarks::kDollar) {
      return Status::InvalidArgument(path_, "only chapters marked with $ are handled");
    }
    headings.push_back(marked[k]);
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
  BookWriter writer(clock);
  return writer.Write(lines_, plan_, folder, name(), progress);
}

Status LoadNovelBook(const std::string& path, NovelBook* novel) {
  std::string bytes;
  const Status status = ReadWholeFile(path, &bytes);
  if (!status.ok()) return status;
  novel->Take(path, std::move(bytes), ChapterMarks::kDollar);
  return Status::OK();
}

}  // namespace vellumtide
