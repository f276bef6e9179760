// The book planner and the books made from its plan, on arbitrary text:
// the first byte picks the size cap (1 to 4 KB, so that chapters and lines
// get cut) and how chapters are marked ("$" lines, or lines starting with
// "#" as given heading lines); the rest is the novel. A plan that is not
// refused must cover the text book after book, every book must come out of
// the kyd layer exactly as planned (its size, its table) and below the cap,
// and read back through the parser.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "book/book_plan.h"
#include "book/book_writer.h"
#include "book/novel_lines.h"
#include "fuzz/fuzz_support.h"
#include "kyd/kyd_reader.h"
#include "kyd/rare_chars.h"
#include "kyd/scramble.h"

namespace {

using vellumtide::fuzz::Check;
namespace vt = vellumtide;

std::vector<vt::PlanHeading> HashHeadings(const vt::NovelLines& novel) {
  std::vector<vt::PlanHeading> headings;
  for (std::size_t i = 0; i < novel.line_count(); ++i) {
    if (!novel.line(i).starts_with('#')) continue;
    std::string title = novel.HeadingTitle(i);
    if (!title.empty()) headings.push_back({i, std::move(title)});
  }
  return headings;
}

// Returns `title` as the table holds it: a CR or NUL, which would end it
// there, written as a space.
std::string AsTableHoldsIt(std::string title) {
  for (char& c : title) {
    if (c == '\r' || c == '\0') c = ' ';
  }
  return title;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  static const vt::RareCharMap map;
  const std::int32_t kb = 1 + (data[0] & 3);
  const vt::ChapterMarks marks = (data[0] & 4) != 0 ? vt::ChapterMarks::kLines : vt::ChapterMarks::kDollar;
  const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);

  const vt::NovelLines novel = vt::NovelLines::Measure(text, marks, map);
  const std::vector<vt::PlanHeading> headings =
      marks == vt::ChapterMarks::kDollar ? novel.dollar_headings() : HashHeadings(novel);
  vt::BookPlan plan;
  const vt::Status status = vt::PlanBooks(novel, headings, "novel", {kb}, &plan);
  if (!status.ok()) {
    Check(status.code() == vt::StatusCode::kInvalidArgument && plan.books.empty(), "a refusal is told as such");
    return 0;
  }
  Check(!plan.books.empty(), "a plan has a book");
  Check(plan.books.front().begin == vt::TextPlace{}, "book 1 begins at the start");
  vt::BookWriter writer(vt::ScrambleClock::Fixed(1000000000));
  for (std::size_t k = 0; k < plan.books.size(); ++k) {
    const vt::PlannedBook& book = plan.books[k];
    if (k > 0) Check(book.begin == plan.books[k - 1].end, "books follow one another");
    Check(book.file_bytes < static_cast<std::uint64_t>(kb) * 1024, "a book stays below the cap");
    Check(book.chapters.size() <= 255, "a table holds at most 255 chapters");
    std::string_view stored;
    Check(writer.StoredBook(novel, book, &stored).ok(), "a book comes out as planned");
    Check(stored.size() == book.file_bytes, "a book is as large as planned");
    std::uint32_t time = 0;
    std::string plain;
    vt::KydLayout layout;
    Check(vt::DescrambleKyd(stored, &time, &plain).ok() && vt::ParseKydLayout(plain, &layout).ok(),
          "a book reads back");
    Check(layout.title == book.title, "the title is the planned one");
    if (!book.chapters.empty()) {
      Check(layout.chapters.size() == book.chapters.size(), "the table holds the planned chapters");
      for (std::size_t c = 0; c < book.chapters.size(); ++c) {
        Check(layout.chapters[c].title == AsTableHoldsIt(book.chapters[c].title), "a chapter has its planned title");
      }
    }
  }
  // What follows the last book is blank lines only.
  const vt::TextPlace end = plan.books.back().end;
  for (std::size_t i = end.line; i < novel.line_count(); ++i) {
    Check(novel.content_bytes(i) == 0 || (i == end.line && end.offset > 0), "only blank lines are left out");
  }
  return 0;
}
