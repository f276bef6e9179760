/*
 * Turns each planned book into its stored .kyd bytes and hands them to PendingFiles. Write surveys
 * the folder first, then calls StoredBook for each book. StoredBook converts the book's slice of
 * the text into the reused content_ buffer, rebuilds the chapter table through TableEntries and
 * checks both against the plan. It then writes the table in front of the content and scrambles the
 * whole in place. Only after every book is added does Commit run, followed by stale-book removal.
 */
#include "book/book_writer.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "book/book_folder.h"

namespace vellumtide {
namespace {

// Reports a book whose conversion disagrees with its plan; kCorruption marks it as a program fault
// rather than bad input.
Status Unplanned(const PlannedBook& book, const std::string& what) {
  return Status::Corruption(book.file_name, "the book does not come out as planned: " + what);
}

std::size_t PlaceInText(const NovelLines& novel, const TextPlace& place) {
  return novel.line_start(place.line) + place.offset;
}

}  // namespace

Status BookWriter::TableEntries(const NovelLines& novel, const PlannedBook& book,
                                std::vector<KydTableEntry>* entries) const {
  const std::string_view content = content_.content();
  entries->clear();
  auto planned = book.chapters.begin();
  // A continuation has no heading line in this book's text; it opens the book, so its entry points
  // at content offset 0.
  if (planned != book.chapters.end() && planned->continuation) {
    entries->push_back({0, planned->title});
    ++planned;
  }
  // Matches one chapter ConvertText found against the next planned entry by the title as the
  // content holds it, and on a match records the span's offset; callers first check that planned
  // is not at the end.
  const auto take = [&](const ChapterSpan& span) {
    const std::string_view title = content.substr(span.offset, span.length);
    if (title != planned->title) return false;
    entries->push_back({span.offset, title});
    ++planned;
    return true;
  };
  if (novel.marks() == ChapterMarks::kLines) {
    // ConvertText found exactly the planned heading lines.
    for (const ChapterSpan& span : content_.chapters) {
      // Every span must match the next planned entry in order; a span beyond the plan fails as
      // well.
      if (planned == book.chapters.end() || !take(span)) return Unplanned(book, "a chapter title differs");
    }
  } else {
    // The chapters ConvertText found are the "$" lines of the book's text,
    // one for one; those the plan left out (unticked, say) stay text.
    const std::size_t first_line = book.begin.line + (book.begin.offset > 0 ? 1 : 0);
    const std::size_t end_line = book.end.line + (book.end.offset > 0 ? 1 : 0);
    const std::vector<PlanHeading>& marked = novel.dollar_headings();
    auto heading = std::lower_bound(marked.begin(), marked.end(), first_line,
                                    [](const PlanHeading& h, std::size_t line) { return h.line < line; });
    for (const ChapterSpan& span : content_.chapters) {
      if (heading == marked.end() || heading->line >= end_line) return Unplanned(book, "more chapters than marked");
      // Only a span on a line the plan chose becomes an entry; the others are passed over while
      // heading still advances.
      if (planned != book.chapters.end() && planned->line == heading->line && !take(span)) {
        return Unplanned(book, "a chapter title differs");
      }
      ++heading;
    }
  }
  // Fewer spans than planned entries is as much a fault as more.
  if (planned != book.chapters.end()) return Unplanned(book, "a planned chapter is missing");
  return Status::OK();
}

Status BookWriter::StoredBook(const NovelLines& novel, const PlannedBook& book, std::string_view* stored) {
  const std::size_t begin = PlaceInText(novel, book.begin);
  const std::size_t end = PlaceInText(novel, book.end);
  // Headings are numbered from the book's first line, which is line 0 of
  // its text even when the book begins inside it.
  std::vector<std::size_t> heading_lines;
  for (const PlannedChapter& chapter : book.chapters) {
    // Continuations are left out: they begin at the book's start and have no heading line in this
    // text.
    if (!chapter.continuation) heading_lines.push_back(chapter.line - book.begin.line);
  }
  // The scramble header and the layout up to the content go in front of
  // the content, in the same buffer.
  const std::size_t front = static_cast<std::size_t>(book.file_bytes - book.content_bytes);
  // Only kLines passes heading lines; under kDollar ConvertText finds the "$" lines itself.
  ConvertText(novel.text().substr(begin, end - begin), novel.map(), &content_, front,
              novel.marks() == ChapterMarks::kLines ? &heading_lines : nullptr);
  if (content_.content().size() != book.content_bytes) return Unplanned(book, "the content's length differs");

  std::vector<KydTableEntry> entries;
  if (Status status = TableEntries(novel, book, &entries); !status.ok()) return status;
  ChapterTableInfo info;
  const std::string head = EncodeTableHead(entries, content_.content(), book.title, &info);
  // The head must exactly fill the room after the scramble header and drop no entry, or the file
  // would not be file_bytes long.
  if (kScrambleHeaderSize + head.size() != front || info.left_out > 0) {
    return Unplanned(book, "the chapter table differs");
  }
  char* data = content_.buffer.data();
  // The head ends where the content starts, leaving kScrambleHeaderSize bytes free in front.
  std::memcpy(data + content_.start - head.size(), head.data(), head.size());
  // For example, front 300 and 1000 content bytes give a 1300-byte stored file.
  const std::size_t size = content_.end - (content_.start - front);
  ScrambleInPlace(data + (content_.start - front), size, clock_.Now());
  *stored = std::string_view(data + (content_.start - front), size);
  return Status::OK();
}

BookWriteResult BookWriter::Write(const NovelLines& novel, const BookPlan& plan, const std::string& folder,
                                  std::string_view novel_name, const Progress& progress) {
  BookWriteResult result;
  FolderSurvey survey;
  // Surveying before converting makes a folder problem fail with nothing written.
  result.status = SurveyFolder(folder, novel_name, plan, &survey);
  if (!result.status.ok()) return result;

  PendingFiles pending(folder);
  try {
    for (std::size_t k = 0; k < plan.books.size(); ++k) {
      const PlannedBook& book = plan.books[k];
      std::string_view stored;
      result.status = StoredBook(novel, book, &stored);
      if (result.status.ok()) result.status = pending.Add(PathInFolder(folder, book.file_name), stored);
      if (!result.status.ok()) return result;
      // Cancelling keeps status OK but skips Commit.
      if (progress && !progress(k + 1, plan.books.size())) {
        result.cancelled = true;
        return result;
      }
    }
  } catch (const std::bad_alloc&) {
    result.status = Status::IoError(std::string(novel_name), "not enough memory");
    return result;
  }
  result.status = pending.Commit();
  if (!result.status.ok()) return result;

  for (const PlannedBook& book : plan.books) result.written.push_back(PathInFolder(folder, book.file_name));
  result.replaced = std::move(survey.replaced);
  // Stale books go only once the new ones are committed; a failed removal is recorded, not
  // returned as the status.
  RemoveStaleBooks(survey.stale, novel_name, &result.removed, &result.not_removed);
  return result;
}

}  // namespace vellumtide
