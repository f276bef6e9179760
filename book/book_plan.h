// The book planner: cuts one novel into .kyd books for the reader.
//
// Each book holds whole chapters while its .kyd file stays below the cap
// and its chapter table holds at most 255 entries. The size that counts is
// the whole stored file, exactly as it will be written (scramble header,
// title field, chapter table and content: see NovelLines for how the
// content is measured), so that no book is ever too large for the reader,
// whatever its titles. Text before the first chapter goes into book 1. A
// chapter that does not fit into a book of its own is cut at a line
// boundary, and its rest becomes a chapter of the next book titled like it
// with kContinuationMark after the title; a line that does not fit into a
// book alone is cut at a character boundary. A novel without chapters is
// cut at lines, each book as full as the cap allows.
//
//   NovelLines novel = NovelLines::Measure(gbk, ChapterMarks::kDollar, map);
//   BookPlan plan;
//   Status s = PlanBooks(novel, novel.dollar_headings(), "剑来", {}, &plan);
//   for (const PlannedBook& book : plan.books) ...book.file_name...
#ifndef VELLUMTIDE_BOOK_BOOK_PLAN_H_
#define VELLUMTIDE_BOOK_BOOK_PLAN_H_

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/status.h"
#include "book/novel_lines.h"

namespace vellumtide {

// The cap on a book's .kyd file: at most this many KB, and the default.
inline constexpr std::int32_t kMaxBookKb = 1020;
// "（续）" in GBK: the mark after the title of a chapter carried on from
// the book before.
inline constexpr std::string_view kContinuationMark = "\xA3\xA8\xD0\xF8\xA3\xA9";

struct BookOptions {
  // Every book's .kyd file stays below kb * 1024 bytes. 1 to kMaxBookKb.
  std::int32_t kb = kMaxBookKb;
};

// A place in the text: byte `offset` of line `line`.
struct TextPlace {
  std::size_t line = 0;
  std::size_t offset = 0;

  friend bool operator==(const TextPlace&, const TextPlace&) = default;
};

// One entry of a book's chapter table.
struct PlannedChapter {
  // The chapter's number in the novel's list of headings, from 1.
  std::int32_t number = 0;
  // The title the table holds (GBK): the heading's, with the mark for a
  // continuation.
  std::string title;
  bool continuation = false;
  // The line the entry begins on (the heading line, or where the book
  // begins for a continuation).
  std::size_t line = 0;
};

struct PlannedBook {
  // Lines [begin, end) of the novel, where `end` is the place after the
  // book's last byte: {line, 0} after whole lines, or a place inside a line
  // that the book cuts.
  TextPlace begin;
  TextPlace end;
  // The table's entries; empty when the book holds no chapter start (text
  // before the first chapter, or a novel without chapters): the table then
  // holds the first-line chapter.
  std::vector<PlannedChapter> chapters;
  // The numbers of the first and last chapters whose text the book holds,
  // 0 for none (text before the first chapter only, or no chapters).
  std::int32_t first_chapter = 0;
  std::int32_t last_chapter = 0;
  // The content's length and the stored .kyd file's length.
  std::uint64_t content_bytes = 0;
  std::uint64_t file_bytes = 0;
  // The file name ("剑来03.kyd") and the 32-byte title field's bytes (GBK,
  // without the padding zeros); see book_names.h.
  std::string file_name;
  std::string title;
};

struct BookPlan {
  std::vector<PlannedBook> books;  // at least one
  std::int32_t chapters = 0;       // headings planned with
};

// Returns the stored .kyd file's length for a table of `entries` entries
// whose titles take `title_bytes` bytes (each title's length plus one) and
// `content` bytes of content. With no entries, `title_bytes` is that of the
// first-line chapter.
std::uint64_t StoredKydBytes(std::size_t entries, std::uint64_t title_bytes, std::uint64_t content);

// Plans the books of `novel` whose chapters begin at `headings` (ascending
// lines, titles not empty), named after `novel_name` (the novel's file
// name less its extension, as the file system spells it). Fails with
// kInvalidArgument when options.kb lies outside 1..kMaxBookKb or when a
// heading and its title cannot fit into a book of that size; `*plan` is
// then unchanged.
Status PlanBooks(const NovelLines& novel, std::span<const PlanHeading> headings, std::string_view novel_name,
                 const BookOptions& options, BookPlan* plan);

}  // namespace vellumtide

#endif  // VELLUMTIDE_BOOK_BOOK_PLAN_H_
