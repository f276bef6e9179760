// NovelLines: a novel's GBK text cut into lines, each measured as a .kyd
// book's content will hold it, so that books can be planned to the byte
// before anything is converted.
//
// The content of a book is what ConvertText makes of the book's text: its
// lines, each through the phonetic-run conversion (which may change its
// length) and the rare-character replacement (which keeps it), joined by
// one CR; lines before the first non-empty one leave nothing. How a line
// is measured depends on how its chapters are marked:
//  - kDollar: a line starting with "$" loses the "$", and is a chapter
//    titled with the rest when anything remains (the reader's own marks);
//  - kLines: the chapters are given as line numbers and every line keeps
//    all its bytes.
//
//   NovelLines novel = NovelLines::Measure(gbk, ChapterMarks::kDollar);
//   BookPlan plan = PlanBooks(novel, novel.dollar_headings(), "剑来", {});
#ifndef VELLUMTIDE_BOOK_NOVEL_LINES_H_
#define VELLUMTIDE_BOOK_NOVEL_LINES_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "kyd/rare_chars.h"

namespace vellumtide {

enum class ChapterMarks {
  kDollar,  // lines starting with "$" (ConvertText without heading lines)
  kLines,   // heading lines given by number (ConvertText with them)
};

// A line that begins a chapter, and its title: converted GBK bytes as the
// content holds them, never empty (the table writes a CR or NUL in it as a
// space, keeping its length).
struct PlanHeading {
  std::size_t line = 0;
  std::string title;
};

class NovelLines {
 public:
  NovelLines() = default;

  // Cuts `text` into lines as LineReader does (a LF ends a line, a CR
  // right before it goes with it, a byte 0x1A ends the text) and measures
  // each; `map` is the
  // map the books will be converted with. The text is not copied.
  // REQUIRES: `text` and `map` outlive the object.
  static NovelLines Measure(std::string_view text, ChapterMarks marks, const RareCharMap& map);

  // The text up to its first 0x1A.
  std::string_view text() const { return text_; }
  ChapterMarks marks() const { return marks_; }
  const RareCharMap& map() const { return *map_; }

  std::size_t line_count() const { return bytes_.size(); }
  // Where line `i` begins in text(); line_start(line_count()) is the
  // text's size. REQUIRES: i <= line_count().
  std::size_t line_start(std::size_t i) const { return starts_[i]; }
  // Returns line `i` without its line end. REQUIRES: i < line_count().
  std::string_view line(std::size_t i) const;
  // Returns the bytes line `i` adds to a content after its CR (at most
  // UINT32_MAX: a longer line is cut anyway).
  std::uint32_t content_bytes(std::size_t i) const { return bytes_[i]; }

  // kDollar: every line that makes a chapter, in line order.
  const std::vector<PlanHeading>& dollar_headings() const { return dollar_headings_; }

  // kLines: returns the title ConvertText gives heading line `i`: the
  // converted line less its leading and trailing blanks (empty for a line
  // of blanks, which makes no chapter).
  std::string HeadingTitle(std::size_t i) const;

  // Returns the content bytes of the piece [from, to) of line `i` (byte
  // offsets in the line) when it stands as a line of its own, as at the
  // edge of a book that cuts the line. REQUIRES: from <= to <= line size.
  std::size_t PieceBytes(std::size_t i, std::size_t from, std::size_t to) const;

  // Returns the bytes of the first-line chapter's title (the content up to
  // its first CR) of a book whose content begins with the piece [from, to)
  // of line `i`.
  std::size_t LeadBytes(std::size_t i, std::size_t from, std::size_t to) const;

  // Returns the last offset, at most `at`, inside line `i` where a book may
  // begin: a character boundary (a byte above 0x80 pairs with the next, as
  // the line conversions read it) and, under kDollar, not before a "$"
  // (which would make the rest a chapter) nor right after a leading "$".
  // 0 when there is none.
  // REQUIRES: at <= the line's size.
  std::size_t CutBefore(std::size_t i, std::size_t at) const;

 private:
  // Returns `piece` as a line of the content: converted, less a leading
  // "$" under kDollar.
  std::string Convert(std::string_view piece) const;

  std::string_view text_;
  ChapterMarks marks_ = ChapterMarks::kDollar;
  const RareCharMap* map_ = nullptr;
  std::vector<std::size_t> starts_;   // line_count() + 1 entries
  std::vector<std::uint32_t> bytes_;  // content bytes per line
  std::vector<PlanHeading> dollar_headings_;
};

}  // namespace vellumtide

#endif  // VELLUMTIDE_BOOK_NOVEL_LINES_H_
