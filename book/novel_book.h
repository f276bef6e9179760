// NovelBook: one novel on its way to .kyd books, as the front ends drive
// it: its text as decoded, the chapters found in it and which of them
// count, the plan of its books, and writing them.
//
//   NovelDecoder decoder({});                      // one per thread
//   NovelBook novel(map);
//   Status s = LoadNovelBook(path, decoder, ChapterRule(), &novel);
//   novel.SetTicked(3, false);                     // a false chapter
//   s = novel.Plan({.kb = 1020});
//   FolderSurvey survey;                           // for a dry run
//   s = SurveyFolder(novel.DefaultFolder(), novel.name(), novel.plan(), &survey);
//   BookWriteResult r = novel.Write(novel.DefaultFolder(), clock, progress);
#ifndef VELLUMTIDE_BOOK_NOVEL_BOOK_H_
#define VELLUMTIDE_BOOK_NOVEL_BOOK_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/status.h"
#include "book/book_plan.h"
#include "book/book_writer.h"
#include "book/novel_lines.h"
#include "kyd/rare_chars.h"
#include "kyd/scramble.h"
#include "text/chapters.h"
#include "text/novel_decoder.h"

namespace vellumtide {

// A chapter found in the novel.
struct FoundChapter {
  std::size_t line = 0;
  std::string title;        // GBK, as the heading reads (without a "$")
  std::uint64_t bytes = 0;  // its content, up to the next chapter found
  bool ticked = true;       // it begins a chapter of the books
};

class NovelBook {
 public:
  // REQUIRES: `map` outlives the object.
  explicit NovelBook(const RareCharMap& map) : map_(map) {}
  NovelBook(const NovelBook&) = delete;
  NovelBook& operator=(const NovelBook&) = delete;

  // Takes `text`, decoded from the novel file at `path`, without chapters
  // (FindChapters finds them). REQUIRES: text.ok().
  void Take(std::string path, DecodedText text);

  // Finds the chapters under `rule` ("$" lines, headings, none), all
  // ticked. There is no plan until Plan.
  void FindChapters(const ChapterRule& rule);

  const std::string& path() const { return path_; }
  // The novel's file name less its extension: what its books are named
  // after.
  std::string name() const;
  // The folder of the novel ("" for the current folder): where its books
  // go unless the user chooses another.
  std::string DefaultFolder() const;
  // What decoding found; its gbk is empty, the text is lines().text().
  const DecodedText& decoded() const { return decoded_; }
  // The rule that found the chapters.
  ChapterRuleUsed rule_used() const { return rule_used_; }

  const NovelLines& lines() const { return lines_; }
  const std::vector<FoundChapter>& chapters() const { return chapters_; }
  // Ticks or unticks chapter `k`: an unticked chapter's line stays text of
  // the chapter before it. The plan is made again by the next Plan.
  void SetTicked(std::size_t k, bool ticked) { chapters_[k].ticked = ticked; }

  // Plans the books with the ticked chapters. The plan numbers chapters as
  // chapters() does (unticked ones count). On failure the plan is empty.
  Status Plan(const BookOptions& options);
  const BookPlan& plan() const { return plan_; }

  // Writes the planned books into `folder`. REQUIRES: Plan succeeded.
  BookWriteResult Write(const std::string& folder, ScrambleClock clock,
                        const BookWriter::Progress& progress = nullptr) const;

 private:
  const RareCharMap& map_;
  std::string path_;
  std::string gbk_;
  DecodedText decoded_;  // without its gbk
  ChapterRuleUsed rule_used_ = ChapterRuleUsed::kNone;
  NovelLines lines_;
  bool measured_ = false;  // lines_ measures gbk_
  std::vector<FoundChapter> chapters_;
  std::vector<std::string> table_titles_;  // kLines: each found chapter's
  BookPlan plan_;
};

// Reads the novel at `path` with `decoder` into `*novel` and finds its
// chapters under `rule`. Fails, saying why, when the file cannot be read
// as a text.
Status LoadNovelBook(const std::string& path, NovelDecoder& decoder, const ChapterRule& rule, NovelBook* novel);

}  // namespace vellumtide

#endif  // VELLUMTIDE_BOOK_NOVEL_BOOK_H_
