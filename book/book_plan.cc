#include "book/book_plan.h"

#include <algorithm>
#include <utility>

#include "book/book_names.h"
#include "kyd/kyd_layout.h"
#include "kyd/scramble.h"

namespace vellumtide {
namespace {

// A run of lines that belongs together: the text before the first chapter
// (or all of a text without chapters), or one chapter.
struct Segment {
  std::size_t first = 0;  // lines [first, end)
  std::size_t end = 0;
  const PlanHeading* heading = nullptr;  // null for text before the first chapter
  std::int32_t number = 0;               // the heading's number from 1, or 0
};

// What a book holds so far, as StoredKydBytes counts it.
struct Fill {
  std::uint64_t content = 0;
  std::uint64_t titles = 0;  // each entry's title and its delimiter
  std::size_t entries = 0;
  std::uint64_t lead = 0;  // the first-line chapter's title, once the content began without entries

  std::uint64_t Stored() const { return StoredKydBytes(entries, entries > 0 ? titles : lead + 1, content); }
};

class Planner {
 public:
  Planner(const NovelLines& novel, std::uint64_t limit, std::int32_t kb) : novel_(novel), limit_(limit), kb_(kb) {}

  // Adds the segment to the books, starting a new book or cutting it where
  // it does not fit.
  Status Add(const Segment& segment) {
    if (TryAdd(segment)) return Status::OK();
    if (fill_.content > 0) Close({segment.first, 0});
    if (TryAdd(segment)) return Status::OK();
    return Cut(segment);
  }

  // Returns the books, the last one closed at the end of the text.
  std::vector<PlannedBook> Finish() {
    // Blank lines after the last book's text would make a book of nothing;
    // they are left out instead.
    if (books_.empty() || fill_.content > 0) Close({novel_.line_count(), 0});
    return std::move(books_);
  }

 private:
  bool Fits(const Fill& fill) const { return fill.Stored() < limit_ && fill.entries <= kKydMaxChapters; }

  // Returns `fill` with the piece [from, to) of line `i` added, whose
  // content bytes are `bytes`.
  Fill WithPiece(Fill fill, std::size_t i, std::size_t from, std::size_t to, std::uint64_t bytes) const {
    if (fill.content > 0) {
      fill.content += 1 + bytes;
    } else if (bytes > 0) {
      fill.content = bytes;
      if (fill.entries == 0) fill.lead = novel_.LeadBytes(i, from, to);
    }
    return fill;
  }
  Fill WithLine(const Fill& fill, std::size_t i) const {
    return WithPiece(fill, i, 0, novel_.line(i).size(), novel_.content_bytes(i));
  }

  // Adds the segment to the open book if all of it fits.
  bool TryAdd(const Segment& segment) {
    Fill fill = fill_;
    if (segment.heading != nullptr) {
      ++fill.entries;
      fill.titles += segment.heading->title.size() + 1;
    }
    if (!Fits(fill)) return false;
    for (std::size_t i = segment.first; i < segment.end; ++i) {
      fill = WithLine(fill, i);
      if (!Fits(fill)) return false;  // sizes only grow
    }
    if (segment.heading != nullptr) AddEntry(segment, /*continuation=*/false, segment.first);
    fill_ = fill;
    Touch(segment);
    return true;
  }

  // Cuts a segment that does not fit into a book of its own, starting in
  // the open book, which holds no content yet.
  Status Cut(const Segment& segment) {
    if (segment.heading != nullptr) AddEntry(segment, /*continuation=*/false, segment.first);
    if (!Fits(fill_)) return TooLarge(segment.first);
    for (std::size_t i = segment.first; i < segment.end; ++i) {
      const Fill fill = WithLine(fill_, i);
      if (Fits(fill)) {
        fill_ = fill;
        Touch(segment);
        continue;
      }
      if (fill_.content > 0) {
        // The rest of the chapter goes on in the next book.
        Close({i, 0});
        if (segment.heading != nullptr) AddEntry(segment, /*continuation=*/true, i);
        if (const Fill next = WithLine(fill_, i); Fits(next)) {
          fill_ = next;
          Touch(segment);
          continue;
        }
      }
      // Line i does not fit into a book alone. A heading line is never cut:
      // its title would no longer be the chapter's.
      if (segment.heading != nullptr && i == segment.first) return TooLarge(i);
      if (Status status = CutLine(segment, i); !status.ok()) return status;
    }
    // A continuation that holds only blank lines needs no entry.
    if (fill_.content == 0 && !open_.chapters.empty() && open_.chapters.back().continuation) {
      fill_.titles -= open_.chapters.back().title.size() + 1;
      --fill_.entries;
      open_.chapters.pop_back();
    }
    return Status::OK();
  }

  // Cuts line `i`, which does not fit into a book alone, over as many books
  // as it takes; the open book holds no content yet. Its last piece stays
  // in the open book.
  Status CutLine(const Segment& segment, std::size_t i) {
    const std::size_t size = novel_.line(i).size();
    std::size_t from = 0;
    for (;;) {
      if (from > 0) {
        const Fill fill = WithPiece(fill_, i, from, size, novel_.PieceBytes(i, from, size));
        if (Fits(fill)) {
          fill_ = fill;
          Touch(segment);
          return Status::OK();
        }
      }
      const std::size_t to = LongestPiece(i, from);
      if (to <= from) return TooLarge(i);
      fill_ = WithPiece(fill_, i, from, to, novel_.PieceBytes(i, from, to));
      Touch(segment);
      Close({i, to});
      if (segment.heading != nullptr) AddEntry(segment, /*continuation=*/true, i);
      from = to;
    }
  }

  // Returns the end of the longest piece of line `i` from `from` that fits
  // into the open book (which holds no content yet) and holds something;
  // `from` or less when none does.
  std::size_t LongestPiece(std::size_t i, std::size_t from) const {
    const std::size_t size = novel_.line(i).size();
    const std::uint64_t empty = fill_.entries > 0 ? fill_.Stored() : StoredKydBytes(0, 1, 0);
    if (empty + 1 >= limit_) return from;
    std::uint64_t room = limit_ - 1 - empty;
    if (fill_.entries == 0) {
      // The first-line chapter repeats the content up to its first CR.
      const std::uint64_t lead = novel_.LeadBytes(i, from, size);
      room = lead >= room / 2 ? room / 2 : room - lead;
    }
    // Without phonetic runs a piece keeps its length, so the first guess
    // fits; otherwise shrink until it does.
    std::size_t to = novel_.CutBefore(i, static_cast<std::size_t>(std::min<std::uint64_t>(size, from + room)));
    while (to > from) {
      const std::uint64_t bytes = novel_.PieceBytes(i, from, to);
      if (bytes > 0 && Fits(WithPiece(fill_, i, from, to, bytes))) return to;
      const std::size_t smaller = novel_.CutBefore(i, from + (to - from) * 15 / 16);
      to = smaller < to ? smaller : novel_.CutBefore(i, to - 1);
    }
    return from;
  }

  void AddEntry(const Segment& segment, bool continuation, std::size_t line) {
    PlannedChapter chapter;
    chapter.number = segment.number;
    chapter.title = segment.heading->title;
    if (continuation) chapter.title += kContinuationMark;
    chapter.continuation = continuation;
    chapter.line = line;
    ++fill_.entries;
    fill_.titles += chapter.title.size() + 1;
    open_.chapters.push_back(std::move(chapter));
  }

  // Notes that the open book holds text of the segment.
  void Touch(const Segment& segment) {
    if (segment.number == 0) return;
    if (open_.first_chapter == 0) open_.first_chapter = segment.number;
    open_.last_chapter = segment.number;
  }

  // Ends the open book at `end` and opens the next one there.
  void Close(TextPlace end) {
    open_.end = end;
    open_.content_bytes = fill_.content;
    open_.file_bytes = fill_.Stored();
    books_.push_back(std::move(open_));
    open_ = PlannedBook{};
    open_.begin = end;
    fill_ = Fill{};
  }

  Status TooLarge(std::size_t line) const {
    return Status::InvalidArgument("", "line " + std::to_string(line + 1) + " cannot be placed in a book of " +
                                           std::to_string(kb_) + " KB with its chapter title");
  }

  const NovelLines& novel_;
  const std::uint64_t limit_;
  const std::int32_t kb_;
  std::vector<PlannedBook> books_;
  PlannedBook open_;
  Fill fill_;
};

Status CheckHeadings(const NovelLines& novel, std::span<const PlanHeading> headings) {
  for (std::size_t k = 0; k < headings.size(); ++k) {
    const PlanHeading& heading = headings[k];
    if (heading.line >= novel.line_count() || (k > 0 && heading.line <= headings[k - 1].line) ||
        heading.title.empty()) {
      return Status::InvalidArgument("", "heading " + std::to_string(k + 1) + " is not a chapter start");
    }
  }
  return Status::OK();
}

}  // namespace

std::uint64_t StoredKydBytes(std::size_t entries, std::uint64_t title_bytes, std::uint64_t content) {
  return kScrambleHeaderSize + kKydTitleListOffset + title_bytes + 3 * std::max<std::uint64_t>(entries, 1) +
         content;
}

Status PlanBooks(const NovelLines& novel, std::span<const PlanHeading> headings, std::string_view novel_name,
                 const BookOptions& options, BookPlan* plan) {
  if (options.kb < 1 || options.kb > kMaxBookKb) {
    return Status::InvalidArgument("", "the book size must be 1 to " + std::to_string(kMaxBookKb) + " KB");
  }
  if (Status status = CheckHeadings(novel, headings); !status.ok()) return status;

  Planner planner(novel, static_cast<std::uint64_t>(options.kb) * 1024, options.kb);
  const std::size_t first_heading = headings.empty() ? novel.line_count() : headings.front().line;
  if (first_heading > 0) {
    if (Status status = planner.Add({0, first_heading, nullptr, 0}); !status.ok()) return status;
  }
  for (std::size_t k = 0; k < headings.size(); ++k) {
    const std::size_t end = k + 1 < headings.size() ? headings[k + 1].line : novel.line_count();
    const Segment segment{headings[k].line, end, &headings[k], static_cast<std::int32_t>(k + 1)};
    if (Status status = planner.Add(segment); !status.ok()) return status;
  }

  BookPlan planned;
  planned.books = planner.Finish();
  planned.chapters = static_cast<std::int32_t>(headings.size());
  const std::size_t count = planned.books.size();
  for (std::size_t k = 0; k < count; ++k) {
    planned.books[k].file_name = BookFileName(novel_name, k + 1, count);
    planned.books[k].title = BookTitle(novel_name, k + 1, count);
  }
  *plan = std::move(planned);
  return Status::OK();
}

}  // namespace vellumtide
