// BookWriter: writes a novel's planned books as stored .kyd files into a
// folder, all of them or none.
//
// Every book is converted (ConvertText over its part of the text, its
// chapter table as planned, scrambled) and written under a temporary name
// in the output folder; only when all are written do they take their
// names, together. A failure (or a cancel) on the way leaves the folder as
// it was: no new file, every earlier file untouched. Once the books are in
// place, the books of an earlier run of the same novel that the plan no
// longer has are removed (see FolderSurvey); nothing else is touched.
//
//   BookWriter writer(map);
//   BookWriteResult r = writer.Write(novel, plan, "/books/out", "剑来");
//   if (!r.ok()) ...r.status says why...
#ifndef VELLUMTIDE_BOOK_BOOK_WRITER_H_
#define VELLUMTIDE_BOOK_BOOK_WRITER_H_

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/status.h"
#include "book/book_plan.h"
#include "book/novel_lines.h"
#include "kyd/kyd_layout.h"
#include "kyd/scramble.h"

namespace vellumtide {

struct BookWriteResult {
  // OK when every book is in place; else why not (the folder is then as it
  // was). kCorruption means the book's conversion did not come out as
  // planned, which is a fault of the program.
  Status status;
  bool cancelled = false;  // stopped by the progress callback; status is OK
  std::vector<std::string> written;   // the books' paths, in order
  std::vector<std::string> replaced;  // files of those names there before
  std::vector<std::string> removed;   // stale books removed
  std::vector<Status> not_removed;    // stale books that could not be removed

  bool ok() const { return status.ok() && !cancelled; }
};

class BookWriter {
 public:
  // Told how many books are written so far (to temporary files) and how
  // many there are; returns false to stop.
  using Progress = std::function<bool(std::size_t done, std::size_t total)>;

  explicit BookWriter(ScrambleClock clock = ScrambleClock::System()) : clock_(clock) {}

  // Writes the books of `plan`, made from `novel` (converted with
  // novel.map()), into `folder` ("" for the current folder) for the novel
  // named `novel_name`; the stored form of each book is made for the time
  // the clock reads. REQUIRES: `plan` was made from `novel` and
  // `novel_name`.
  BookWriteResult Write(const NovelLines& novel, const BookPlan& plan, const std::string& folder,
                        std::string_view novel_name, const Progress& progress = nullptr);

  // Returns the stored form of `book` (with the scramble header) in the
  // buffer the writer reuses from book to book, or fails with kCorruption
  // when the conversion does not give the planned table or size.
  Status StoredBook(const NovelLines& novel, const PlannedBook& book, std::string_view* stored);

 private:
  // Returns the table entries of `book` from its converted content.
  Status TableEntries(const NovelLines& novel, const PlannedBook& book, std::vector<KydTableEntry>* entries) const;

  ScrambleClock clock_;
  KydContent content_;
};

}  // namespace vellumtide

#endif  // VELLUMTIDE_BOOK_BOOK_WRITER_H_
