// BookPage: the "一键制作" tab, one step from a novel to its books.
//
// "浏览" (or a file dropped onto the window while the page shows) reads a
// novel: the page shows its encoding, its chapters (1105: title and size,
// each with a check box) and the books planned from them (1106: name,
// chapters, size). An unticked chapter is no chapter: its line stays text
// of the chapter before it, and the plan follows at once; so does a switch
// of the chapter rule (1103: automatic, "$" lines only, none). The books go
// beside the novel unless "更改..." chose another folder.
//
// "制作电子书" writes them on a thread of its own, with the progress bar
// (1109) and "取消" (1111), and ends with a message listing the books
// written; a failure or a cancel leaves the folder as it was and says so.
#ifndef VELLUMTIDE_GUI_BOOK_PAGE_H_
#define VELLUMTIDE_GUI_BOOK_PAGE_H_

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>
#include <memory>
#include <string>

#include "book/book_plan.h"
#include "gui/elided_label.h"
#include "gui/book_worker.h"
#include "gui/page.h"
#include "kyd/rare_chars.h"
#include "kyd/scramble.h"
#include "text/chapters.h"
#include "text/novel_decoder.h"

namespace vellumtide {

class NovelBook;
class Prompter;

class BookPage : public Page {
  Q_OBJECT

 public:
  // The chapter rules, in the order the rule box lists them.
  enum class Rule { kAuto, kDollar, kNone };

  // REQUIRES: `prompter` outlives the page.
  explicit BookPage(Prompter& prompter);
  ~BookPage() override;

  // Sets the clock whose time seeds the scrambling of the books written
  // later. The page starts with the real clock.
  void SetScrambleClock(const ScrambleClock& clock) { clock_ = clock; }
  // Sets the size cap of the books planned later (kMaxBookKb at first).
  void SetBookKb(std::int32_t kb);

  // The novel read last, or nullptr.
  const NovelBook* novel() const { return novel_.get(); }
  // The folder the books go into (bytes as the file system gives them).
  const std::string& folder() const { return folder_; }
  bool working() const { return worker_.running(); }
  BookWorker& worker() { return worker_; }

  // While books are being written the page can be neither left nor given a
  // file.
  bool MayLeave() override { return !working(); }
  bool OpensFiles() const override { return !working(); }

  // "浏览": asks for a novel and reads it unless the user cancels.
  void Browse();
  // "更改...": asks for the folder the books go into.
  void ChangeFolder();
  // "制作电子书": starts writing the planned books.
  void Make();
  // "取消": stops the writing.
  void Cancel();

 signals:
  // A write has ended and its message has been shown.
  void Finished();

 protected:
  // Reads the novel at `path`, as "浏览" does once it is chosen.
  void OpenFile(const QString& path) override;

 private:
  // Returns the chapter rule the rule box names.
  ChapterRule RuleChosen() const;
  // Finds the novel's chapters by the rule chosen and shows them and the
  // plan.
  void ApplyRule();
  void FillChapters();
  // Plans the books again and shows them.
  void Replan();
  void OnChapterChanged(QTreeWidgetItem* item, int column);
  void OnProgress(int done, int total);
  void OnFinished();
  // Enables what may be used while writing (`working`) or not.
  void EnableControls();
  void Show(const QString& text);

  Prompter& prompter_;
  QLineEdit* const novel_edit_ = new QLineEdit(this);
  QPushButton* const browse_ = new QPushButton(this);
  QLabel* const encoding_ = new QLabel(this);
  QComboBox* const rule_ = new QComboBox(this);
  QLabel* const chapter_count_ = new QLabel(this);
  QTreeWidget* const chapters_ = new QTreeWidget(this);
  QTreeWidget* const plan_ = new QTreeWidget(this);
  ElidedLabel* const folder_label_ = new ElidedLabel(this);
  QPushButton* const change_folder_ = new QPushButton(this);
  QProgressBar* const progress_ = new QProgressBar(this);
  QPushButton* const make_ = new QPushButton(this);
  QPushButton* const cancel_ = new QPushButton(this);

  const RareCharMap map_;
  NovelDecoder decoder_{DecodeOptions{}};
  std::unique_ptr<NovelBook> novel_;
  std::string folder_;
  BookOptions options_;
  ScrambleClock clock_ = ScrambleClock::System();
  BookWorker worker_;
};

}  // namespace vellumtide

#endif  // VELLUMTIDE_GUI_BOOK_PAGE_H_
