/*
 * Builds GBK test novels from "$Chapter k" headings and lines of two-byte characters, and measures
 * a planned book the way the kyd layer stores it. BuiltBytes slices the book's bytes out of the
 * novel with BookText and converts them. It puts a continuation's title at offset 0 ahead of the
 * converted chapters. It then adds the scramble header size, the encoded table head and the
 * converted content.
 */
#include "tests/book/book_test_support.h"

#include <vector>

#include "kyd/kyd_layout.h"
#include "kyd/scramble.h"

namespace vellumtide::testing {

std::string GbkLine(std::size_t width) {
  std::string line;
  line.reserve(width);
  while (line.size() + 2 <= width) line += "\xD6\xD0";  // 中
  if (line.size() < width) line += 'x';
  return line;
}

std::string Chapters(int count, int lines, std::size_t width, int first) {
  std::string text;
  const std::string line = GbkLine(width);
  for (int k = first; k < first + count; ++k) {
    text += "$Chapter " + std::to_string(k) + "\n";
    for (int i = 0; i < lines; ++i) text += line + "\n";
  }
  return text;
}

std::string_view BookText(const NovelLines& novel, const PlannedBook& book) {
  // Positions are a line's start in the novel's text plus a byte offset, so begin and end are
  // absolute byte indexes into text().
  const std::size_t begin = novel.line_start(book.begin.line) + book.begin.offset;
  const std::size_t end = novel.line_start(book.end.line) + book.end.offset;
  return novel.text().substr(begin, end - begin);
}

std::uint64_t BuiltBytes(const NovelLines& novel, const PlannedBook& book) {
  KydContent content;
  ConvertText(BookText(novel, book), novel.map(), &content);
  std::vector<KydTableEntry> entries;
  if (!book.chapters.empty() && book.chapters.front().continuation) {
    entries.push_back({0, book.chapters.front().title});
  }
  for (const ChapterSpan& chapter : content.chapters) {
    entries.push_back({chapter.offset, content.content().substr(chapter.offset, chapter.length)});
  }
  ChapterTableInfo info;
  const std::string head = EncodeTableHead(entries, content.content(), book.title, &info);
  return kScrambleHeaderSize + head.size() + content.content().size();
}

}  // namespace vellumtide::testing
