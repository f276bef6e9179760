// The novels of one `book` command, made into books several at a time.
#ifndef VELLUMTIDE_CLI_BOOK_BATCH_H_
#define VELLUMTIDE_CLI_BOOK_BATCH_H_

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/status.h"
#include "book/book_folder.h"
#include "book/book_plan.h"
#include "book/book_writer.h"
#include "kyd/scramble.h"
#include "text/chapters.h"
#include "text/novel_decoder.h"

namespace vellumtide::cli {

// One novel of the batch and what became of it.
struct NovelRun {
  std::string input;   // the novel's path
  std::string folder;  // where its books go ("" for the current folder)
  // OK when the novel gave its books (or, for a dry run, its plan); else
  // why not. Set before the run when the novel is not to be made at all.
  Status status;
  // What reading the novel found: the text as decoded (its gbk released),
  // the rule that found its chapters and how many it found.
  DecodedText text;
  ChapterRuleUsed chapter_rule = ChapterRuleUsed::kNone;
  std::int32_t chapters = 0;
  BookPlan plan;
  FolderSurvey survey;      // a dry run: what writing would replace and remove
  BookWriteResult written;  // otherwise: what writing did
};

struct BatchOptions {
  DecodeOptions decode;
  ChapterRule rule;
  BookOptions book;
  bool dry_run = false;
  std::size_t jobs = 1;
  ScrambleClock clock = ScrambleClock::System();
};

// Makes the books of every run whose status is OK, `options.jobs` novels at
// a time. On the calling thread, calls `finished(run)` for each run in
// order, as soon as it and every run before it are done, and `progress(
// novels done, books written)` now and then meanwhile (about every 200 ms).
void RunBatch(std::vector<NovelRun>* runs, const BatchOptions& options,
              const std::function<void(const NovelRun&)>& finished,
              const std::function<void(std::size_t, std::size_t)>& progress);

}  // namespace vellumtide::cli

#endif  // VELLUMTIDE_CLI_BOOK_BATCH_H_
