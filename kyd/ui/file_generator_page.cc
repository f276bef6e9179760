/*
 * A property page that lists text files and turns each chosen one into a .kyd file with KydWriter.
 * The sheet hands it a split source path and part count, and OnSetActive turns them into list
 * items. OnNewFile replaces the list with one picked file, and mode_ records which of the two the
 * list holds. OnGenerate reads mode_ and the selection and calls Convert for each path, which
 * reports failures itself. Every item carries its file's path as raw bytes, so conversion never
 * depends on the shown text.
 */
#include "kyd/ui/file_generator_page.h"

#include <QEvent>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <vector>

#include "base/path_rules.h"
#include "kyd/kyd_writer.h"
#include "resources/dialog_templates.h"
#include "resources/resource_ids.h"
#include "ui_framework/prompter.h"
#include "ui_framework/path_text.h"

namespace vellumtide {
namespace {

constexpr char kMsgCreateFailed[] = "创建失败!";
constexpr char kMsgConverted[] = "转换成功!";
constexpr char kMsgSelectFiles[] = "请选定要转换的文件!";
constexpr char kNewFileFilter[] = "All Files (*.txt)";

// Where an item keeps the path (bytes) of the file it stands for.
constexpr int kPathRole = Qt::UserRole;

// The path is kept as a QByteArray so the exact file system bytes come back, not the display text,
// which may have been decoded from them.
std::string ItemPath(const QListWidgetItem* item) { return item->data(kPathRole).toByteArray().toStdString(); }

// Press, release and double click are all matched, so none of the three can select or open an
// item.
bool IsRightButtonEvent(const QEvent* event) {
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick: {
      const auto* mouse = static_cast<const QMouseEvent*>(event);
      return mouse->button() == Qt::RightButton;
    }
    default:
      return false;
  }
}

}  // namespace

CPFileList::CPFileList() : PropertyPage(FileGeneratorTemplate()) {}

CPFileList::~CPFileList() = default;

std::string CPFileList::PartItemName(const std::string& source_path, std::int32_t k) {
  return std::string(FileNameOf(PathBase(source_path))) + std::to_string(k);
}

bool CPFileList::OnInitDialog() {
  PropertyPage::OnInitDialog();
  // Until this runs list_ is null, which eventFilter checks before touching it.
  list_ = Item<QListWidget>(kIdcFileList);
  // A right click on the list neither selects nor opens anything.
  list_->viewport()->installEventFilter(this);
  connect(Item<QPushButton>(kIdcGenerate), &QPushButton::clicked, this, [this] { OnGenerate(); });
  connect(Item<QPushButton>(kIdcNewFile), &QPushButton::clicked, this, [this] { OnNewFile(); });
  return true;
}

bool CPFileList::OnSetActive() {
  // The list is rebuilt from nothing on every activation, and the mode is reset, so a file chosen
  // earlier with "新文件" is dropped here. With a part count of 0 or less the list stays empty.
  list_->clear();
  mode_ = ListMode::kParts;
  for (std::int32_t k = 1; k <= part_count_; ++k) {
    AddItem(PartItemName(source_path_, k), PartPath(source_path_, k));
  }
  Item<QLabel>(kIdcPartCount)->setText(QString::number(static_cast<std::uint32_t>(part_count_)));
  return PropertyPage::OnSetActive();
}

void CPFileList::OnNewFile() {
  const std::optional<QString> chosen = prompter().OpenFile(this, {QString::fromUtf8(kNewFileFilter)});
  // A cancelled dialog leaves both the list and the mode as they were.
  if (!chosen.has_value()) return;
  const std::string path = PathToBytes(*chosen);
  list_->clear();
  AddItem(path, path);
  mode_ = ListMode::kChosenFile;
}

void CPFileList::OnGenerate() {
  // The selection is ignored in this mode. Success is announced only when Convert succeeds,
  // because a failure has already shown its own message.
  if (mode_ == ListMode::kChosenFile && list_->count() > 0) {
    if (Convert(ItemPath(list_->item(0)))) Show(kMsgConverted);
    return;
  }
  // The selection is taken once, before the first conversion.
  std::vector<std::string> selected;
  for (int row = 0; row < list_->count(); ++row) {
    if (list_->item(row)->isSelected()) selected.push_back(ItemPath(list_->item(row)));
  }
  // A failed conversion shows its message and the loop goes on, so the final message still follows
  // whenever anything was selected.
  for (const std::string& path : selected) Convert(path);
  Show(selected.empty() ? kMsgSelectFiles : kMsgConverted);
}

bool CPFileList::eventFilter(QObject* watched, QEvent* event) {
  // Returning true consumes the event before the list's viewport sees it.
  if (list_ != nullptr && watched == list_->viewport() && IsRightButtonEvent(event)) return true;
  return PropertyPage::eventFilter(watched, event);
}

void CPFileList::AddItem(const std::string& text, const std::string& path) {
  // Passing list_ as parent appends the item to the list and gives the list ownership of it.
  auto* item = new QListWidgetItem(PathFromBytes(text), list_);
  item->setData(kPathRole, QByteArray::fromStdString(path));
}

bool CPFileList::Convert(const std::string& path) {
  // Every conversion shares the page's one rare-character map and the clock, so a fixed clock
  // gives every file the same scramble time.
  if (KydWriter(path, rare_chars_, clock_).ok()) return true;
  Show(kMsgCreateFailed);
  return false;
}

void CPFileList::Show(const char* text) { prompter().ShowMessage(this, QString::fromUtf8(text)); }

}  // namespace vellumtide
