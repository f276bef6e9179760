/*
 * Drives the book tab around one loaded NovelBook. OpenFile loads into a fresh NovelBook and
 * replaces the current one only on success, then fills the chapter list and replans. A tick
 * change, a rule switch and a new size cap each replan at once and rebuild the plan list. Make
 * hands the novel, folder and clock to the worker. EnableControls runs after each of these
 * changes, so the buttons follow whether a novel is loaded, planned and being written.
 */
#include "gui/book_page.h"

#include <QApplication>
#include <QCursor>
#include <QHeaderView>
#include <QSignalBlocker>
#include <utility>

#include "base/path_rules.h"
#include "book/book_folder.h"
#include "book/novel_book.h"
#include "gui/control_ids.h"
#include "gui/layouts.h"
#include "gui/messages.h"
#include "gui/path_text.h"
#include "gui/prompter.h"
#include "kyd/gbk_text.h"

namespace vellumtide {
namespace {

// Chapter titles are held as GBK bytes; this converts them for display in the chapter list.
QString FromGbk(std::string_view gbk) { return QString::fromStdString(GbkToUtf8Lossy(gbk)); }

// Returns `bytes` as the lists show sizes: whole KB, rounded up.
QString KbText(std::uint64_t bytes) { return QStringLiteral("%1 KB").arg((bytes + 1023) / 1024); }

// Gives a dash when first_chapter is 0, one number when first and last match (3 and 3 give "3"),
// and otherwise a span such as "3-7".
QString ChapterRangeText(const PlannedBook& book) {
  if (book.first_chapter == 0) return QStringLiteral("—");
  if (book.first_chapter == book.last_chapter) return QString::number(book.first_chapter);
  return QStringLiteral("%1-%2").arg(book.first_chapter).arg(book.last_chapter);
}

// Returns the folder `path` names, as it is shown.
QString FolderText(const std::string& folder) { return folder.empty() ? QStringLiteral(".") : PathFromBytes(folder); }

}  // namespace

BookPage::BookPage(Prompter& prompter) : Page(BookPageLayout()), prompter_(prompter) {
  // Binds each control number to its widget; tests find the widgets by these numbers.
  LayOut({{kIdcBookNovel, novel_edit_},
          {kIdcBookBrowse, browse_},
          {kIdcBookEncoding, encoding_},
          {kIdcBookRule, rule_},
          {kIdcBookChapterCount, chapter_count_},
          {kIdcBookChapters, chapters_},
          {kIdcBookPlan, plan_},
          {kIdcBookFolder, folder_label_},
          {kIdcBookChangeFolder, change_folder_},
          {kIdcBookProgress, progress_},
          {kIdcBookMake, make_},
          {kIdcBookCancel, cancel_}});
  novel_edit_->setReadOnly(true);
  connect(browse_, &QPushButton::clicked, this, &BookPage::Browse);
  connect(change_folder_, &QPushButton::clicked, this, &BookPage::ChangeFolder);
  connect(make_, &QPushButton::clicked, this, &BookPage::Make);
  connect(cancel_, &QPushButton::clicked, this, &BookPage::Cancel);
  // Before any novel is loaded, there is nothing to apply the rule to.
  connect(rule_, &QComboBox::currentIndexChanged, this, [this] {
    if (novel_ != nullptr) ApplyRule();
  });
  connect(chapters_, &QTreeWidget::itemChanged, this, &BookPage::OnChapterChanged);
  connect(&worker_, &BookWorker::Progress, this, &BookPage::OnProgress);
  connect(&worker_, &BookWorker::Finished, this, &BookPage::OnFinished);
  // Sets the starting state: no novel is loaded, so the rule box, the folder button and Make start
  // disabled.
  EnableControls();
}

BookPage::~BookPage() = default;

// The new cap applies to the plan list at once when a novel is already loaded.
void BookPage::SetBookKb(std::int32_t kb) {
  options_.kb = kb;
  if (novel_ != nullptr) Replan();
}

void BookPage::OpenFile(const QString& path) {
  // The worker holds a reference to the current novel until Finished, so it must not be replaced
  // while writing.
  if (working()) return;
  // Loading into a separate object leaves the current novel, folder and lists untouched when the
  // load fails.
  auto novel = std::make_unique<NovelBook>(map_);
  Status status;
  {
    // The load runs on the window's thread, so the wait cursor covers it and is restored before
    // any message.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    status = LoadNovelBook(PathToBytes(path), decoder_, RuleChosen(), novel.get());
    QApplication::restoreOverrideCursor();
  }
  if (!status.ok()) {
    Show(BookLoadFailedMessage(status));
    return;
  }
  novel_ = std::move(novel);
  // Each successful load resets the folder to the novel's default, dropping one chosen earlier
  // with ChangeFolder.
  folder_ = novel_->DefaultFolder();
  novel_edit_->setText(path);
  folder_label_->SetFullText(FolderText(folder_));
  encoding_->setText(EncodingText(novel_->decoded().encoding, novel_->decoded().simplified));
  FillChapters();
  Replan();
}

void BookPage::Browse() {
  ChooseAndOpen(prompter_, {QString::fromUtf8(kFilterText), QString::fromUtf8(kFilterAll)});
}

void BookPage::ChangeFolder() {
  const std::optional<QString> chosen = prompter_.ChooseFolder(this, FolderText(folder_));
  // Cancelling the folder dialog keeps the current folder.
  if (!chosen.has_value()) return;
  folder_ = PathToBytes(*chosen);
  folder_label_->SetFullText(*chosen);
}

ChapterRule BookPage::RuleChosen() const {
  ChapterRule rule;
  // The box index is cast to Rule, so the box entries must follow the enum's order; kAuto keeps
  // the default-constructed ChapterRule.
  switch (static_cast<Rule>(rule_->currentIndex())) {
    case Rule::kAuto:
      break;
    case Rule::kDollar:
      ChapterRule::Parse("dollar", &rule);
      break;
    case Rule::kNone:
      ChapterRule::Parse("none", &rule);
      break;
  }
  return rule;
}

void BookPage::ApplyRule() {
  novel_->FindChapters(RuleChosen());
  FillChapters();
  Replan();
}

void BookPage::FillChapters() {
  // Without the blocker, adding and checking each item would fire itemChanged and replan once per
  // chapter.
  const QSignalBlocker blocker(chapters_);
  chapters_->clear();
  for (const FoundChapter& chapter : novel_->chapters()) {
    // The size column shows whole KB rounded up: 1025 bytes shows as "2 KB".
    auto* item = new QTreeWidgetItem(chapters_, {FromGbk(chapter.title), KbText(chapter.bytes)});
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(0, chapter.ticked ? Qt::Checked : Qt::Unchecked);
    item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
  }
  chapter_count_->setText(QStringLiteral("共 %1 章").arg(novel_->chapters().size()));
}

void BookPage::OnChapterChanged(QTreeWidgetItem* item, int column) {
  // itemChanged also fires for changes other than the check box, so only column 0 counts.
  if (column != 0 || novel_ == nullptr) return;
  const int row = chapters_->indexOfTopLevelItem(item);
  // A negative row means the item is not a top-level item of the list.
  if (row < 0) return;
  const bool ticked = item->checkState(0) == Qt::Checked;
  // Skips a state the novel already has, so nothing is replanned for it.
  if (novel_->chapters()[static_cast<std::size_t>(row)].ticked == ticked) return;
  novel_->SetTicked(static_cast<std::size_t>(row), ticked);
  Replan();
}

void BookPage::Replan() {
  // Clearing first means a failed plan leaves the list empty while its error is shown.
  plan_->clear();
  const Status status = novel_->Plan(options_);
  if (!status.ok()) {
    EnableControls();
    Show(BookPlanFailedMessage(status));
    return;
  }
  for (const PlannedBook& book : novel_->plan().books) {
    auto* item = new QTreeWidgetItem(plan_, {PathFromBytes(book.file_name), ChapterRangeText(book), KbText(book.file_bytes)});
    item->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
  }
  EnableControls();
}

void BookPage::Make() {
  // Does nothing without a novel, with an empty plan, or while a write is running.
  if (novel_ == nullptr || novel_->plan().books.empty() || working()) return;
  // The range starts at the planned book count; OnProgress then takes whatever total the worker
  // reports.
  progress_->setRange(0, static_cast<int>(novel_->plan().books.size()));
  progress_->setValue(0);
  worker_.Start(*novel_, folder_, clock_);
  // working() is now true, so only Cancel stays enabled.
  EnableControls();
}

// Only sets the worker's flag; the controls come back when Finished arrives.
void BookPage::Cancel() { worker_.Cancel(); }

void BookPage::OnProgress(int done, int total) {
  progress_->setRange(0, total);
  progress_->setValue(done);
}

void BookPage::OnFinished() {
  EnableControls();
  const BookWriteResult& result = worker_.result();
  // A full bar means success; a failure or a cancel puts it back to 0.
  if (result.ok()) progress_->setValue(progress_->maximum());
  else progress_->setValue(0);
  // The message also reports the losses from decoding the novel.
  Show(BookResultMessage(result, novel_->decoded().losses));
  emit Finished();
}

void BookPage::EnableControls() {
  // Browse and the chapter list need only that no write is running. The rule box and the folder
  // button also need a novel, and Make needs a non-empty plan.
  const bool working = this->working();
  const bool planned = novel_ != nullptr && !novel_->plan().books.empty();
  browse_->setEnabled(!working);
  rule_->setEnabled(!working && novel_ != nullptr);
  chapters_->setEnabled(!working);
  change_folder_->setEnabled(!working && novel_ != nullptr);
  make_->setEnabled(!working && planned);
  cancel_->setEnabled(working);
}

void BookPage::Show(const QString& text) { prompter_.ShowMessage(this, text); }

}  // namespace vellumtide
