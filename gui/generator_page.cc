/*
 * Runs the generator tab. Activated fills the list with the last cut's parts and resets the mode,
 * while OpenFile replaces the list with one file and switches the mode to kChosenFile. Every item
 * carries its raw path bytes in kPathRole, so Generate reads paths from the items and not from
 * their shown text. Generate collects either the chosen file or the selected parts and converts
 * each through one NovelConverter. It then sums the losses of the successful conversions and
 * passes all results to GenerateMessages. An event filter on the list's viewport discards right
 * mouse button events.
 */
#include "gui/generator_page.h"

#include <QEvent>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <string_view>
#include <vector>

#include "base/path_rules.h"
#include "gui/control_ids.h"
#include "gui/layouts.h"
#include "gui/messages.h"
#include "gui/path_text.h"
#include "gui/prompter.h"
#include "gui/workspace.h"
#include "text/novel_file.h"

namespace vellumtide {
namespace {

constexpr std::string_view kPartExtension = ".txt";

// Where an item keeps the path (bytes) of the file it stands for.
constexpr int kPathRole = Qt::UserRole;

std::string ItemPath(const QListWidgetItem* item) { return item->data(kPathRole).toByteArray().toStdString(); }

// Returns the list text of the part file `path`: its name less ".txt".
std::string PartItemText(std::string_view path) {
  // A part named "book-03.txt" is listed as "book-03"; a name without ".txt" stays whole.
  std::string_view name = FileNameOf(path);
  if (name.ends_with(kPartExtension)) name.remove_suffix(kPartExtension.size());
  return std::string(name);
}

bool IsRightButtonEvent(const QEvent* event) {
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
      // Presses, releases and double clicks of the right button count; other buttons and event
      // types do not.
      return static_cast<const QMouseEvent*>(event)->button() == Qt::RightButton;
    default:
      return false;
  }
}

}  // namespace

GeneratorPage::GeneratorPage(const Workspace& workspace, Prompter& prompter)
    : Page(GeneratorPageLayout()), workspace_(workspace), prompter_(prompter) {
  LayOut({{kIdcPartCount, part_count_}, {kIdcGenerate, generate_}, {kIdcFileList, list_}, {kIdcNewFile, new_file_}});
  // The filter sits on the viewport because that widget, not the list itself, receives the mouse
  // events.
  list_->viewport()->installEventFilter(this);
  connect(generate_, &QPushButton::clicked, this, &GeneratorPage::Generate);
  connect(new_file_, &QPushButton::clicked, this, &GeneratorPage::ChooseFile);
}

GeneratorPage::~GeneratorPage() = default;

void GeneratorPage::Activated() {
  list_->clear();
  mode_ = ListMode::kParts;
  const std::vector<WrittenPart>& parts = workspace_.last_cut().parts;
  for (const WrittenPart& part : parts) AddItem(PartItemText(part.path), part.path);
  // The count is the number of parts in the cut, whatever is selected later.
  part_count_->setText(QString::number(parts.size()));
}

void GeneratorPage::OpenFile(const QString& path) {
  const std::string bytes = PathToBytes(path);
  list_->clear();
  // Here the full path is both the shown text and the stored path, whereas parts show only their
  // name.
  AddItem(bytes, bytes);
  mode_ = ListMode::kChosenFile;
}

void GeneratorPage::ChooseFile() {
  // Meant for a text file; any other file is a choice away.
  ChooseAndOpen(prompter_, {QString::fromUtf8(kFilterText), QString::fromUtf8(kFilterAll)});
}

void GeneratorPage::Generate() {
  std::vector<std::string> paths;
  // In kChosenFile mode the single item is converted even when it is not selected.
  if (mode_ == ListMode::kChosenFile && list_->count() > 0) {
    paths.push_back(ItemPath(list_->item(0)));
  } else {
    // The selection is taken once, before the first conversion.
    for (int row = 0; row < list_->count(); ++row) {
      if (list_->item(row)->isSelected()) paths.push_back(ItemPath(list_->item(row)));
    }
    if (paths.empty()) {
      Show(kMsgSelectFiles);
      return;
    }
  }
  NovelConverter converter(rare_chars_, DecodeOptions(), ChapterRule(), clock_);
  std::vector<KydWriteResult> results;
  TextLosses lost;
  for (const std::string& path : paths) {
    NovelConversion done = converter.Convert(path);
    // Losses of a failed conversion are not counted, but its result still goes to GenerateMessages
    // so that the failure is listed.
    if (done.ok()) lost.Add(done.text.losses);
    results.push_back(std::move(done.kyd));
  }
  for (const QString& message : GenerateMessages(results, lost)) prompter_.ShowMessage(this, message);
}

bool GeneratorPage::eventFilter(QObject* watched, QEvent* event) {
  // Returning true consumes the event, so a right click leaves the selection as it was.
  if (watched == list_->viewport() && IsRightButtonEvent(event)) return true;
  return Page::eventFilter(watched, event);
}

void GeneratorPage::AddItem(const std::string& text, const std::string& path) {
  auto* item = new QListWidgetItem(PathFromBytes(text), list_);
  // The bytes are stored unchanged, so a path that is not valid UTF-8 comes back intact through
  // ItemPath.
  item->setData(kPathRole, QByteArray::fromStdString(path));
}

void GeneratorPage::Show(const char* text) { prompter_.ShowMessage(this, QString::fromUtf8(text)); }

}  // namespace vellumtide
