#include "gui/prompter.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QDateTime>
#include <QFontMetrics>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTreeView>
#include <memory>

#include "gui/messages.h"

namespace vellumtide {
namespace {

constexpr char kFolderType[] = "文件夹";
// The open-file dialog's size at least, in characters and lines of its font.
constexpr int kDialogWidthChars = 110;
constexpr int kDialogHeightLines = 30;

// Qt's file dialog names a folder's type in English and writes dates in the
// system's language; this shows both in Chinese, as the rest of the dialog.
class ChineseFileColumns : public QIdentityProxyModel {
 public:
  using QIdentityProxyModel::QIdentityProxyModel;

  QVariant data(const QModelIndex& index, int role) const override {
    const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
    if (role != Qt::DisplayRole || files == nullptr) return QIdentityProxyModel::data(index, role);
    const QModelIndex file = mapToSource(index);
    switch (index.column()) {
      case kTypeColumn:
        if (files->isDir(file)) return QString::fromUtf8(kFolderType);
        break;
      case kDateColumn:
        return QLocale().toString(files->lastModified(file), QLocale::ShortFormat);
      default:
        break;
    }
    return QIdentityProxyModel::data(index, role);
  }

  // QFileSystemModel's columns: name, size, type, date modified.
  static constexpr int kSizeColumn = 1;
  static constexpr int kTypeColumn = 2;
  static constexpr int kDateColumn = 3;
};

// Gives the size, type and date columns of the dialog's details room for
// what they show, and the names the rest.
void WidenDetails(QHeaderView& header) {
  if (header.count() <= ChineseFileColumns::kDateColumn) return;
  const QFontMetrics metrics(header.font());
  const int padding = 2 * metrics.averageCharWidth();
  const QString samples[] = {QStringLiteral("999.99 KiB"), QStringLiteral("纯文本文档"),
                             QLocale().toString(QDateTime(QDate(2000, 12, 31), QTime(23, 59)), QLocale::ShortFormat)};
  for (int column = ChineseFileColumns::kSizeColumn; column <= ChineseFileColumns::kDateColumn; ++column) {
    header.resizeSection(column, metrics.horizontalAdvance(samples[column - ChineseFileColumns::kSizeColumn]) + padding);
  }
  header.setSectionResizeMode(0, QHeaderView::Stretch);
}

}  // namespace

QString ApplicationTitle() { return QString::fromUtf8(kAppTitle); }

QMessageBox* NewMessageBox(QWidget* owner, const QString& text) {
  auto* box = new QMessageBox(owner);
  box->setWindowTitle(ApplicationTitle());
  box->setIcon(QMessageBox::NoIcon);
  box->setTextFormat(Qt::PlainText);
  box->setText(text);
  box->setStandardButtons(QMessageBox::Ok);
  box->setDefaultButton(QMessageBox::Ok);
  box->setWindowModality(Qt::ApplicationModal);
  return box;
}

QFileDialog* NewOpenFileDialog(QWidget* owner, const OpenFileRequest& request) {
  auto* dialog = new QFileDialog(owner);
  // Qt's own dialog speaks Chinese with the program; the desktop's dialog
  // would speak the desktop's language.
  dialog->setOption(QFileDialog::DontUseNativeDialog);
  dialog->setProxyModel(new ChineseFileColumns(dialog));
  dialog->setAcceptMode(QFileDialog::AcceptOpen);
  dialog->setFileMode(QFileDialog::ExistingFile);
  dialog->setNameFilters(request.filters);
  if (!request.folder.isEmpty()) dialog->setDirectory(request.folder);
  dialog->setWindowModality(Qt::ApplicationModal);
  // Room for long Chinese file names beside their size, type and date.
  const QFontMetrics metrics(dialog->font());
  dialog->resize(dialog->sizeHint().expandedTo(
      QSize(metrics.averageCharWidth() * kDialogWidthChars, metrics.lineSpacing() * kDialogHeightLines)));
  if (auto* details = dialog->findChild<QTreeView*>()) WidenDetails(*details->header());
  return dialog;
}

void QtPrompter::ShowMessage(QWidget* owner, const QString& text) {
  const std::unique_ptr<QMessageBox> box(NewMessageBox(owner, text));
  box->exec();
}

bool QtPrompter::AskYesNo(QWidget* owner, const QString& text) {
  const std::unique_ptr<QMessageBox> box(NewMessageBox(owner, text));
  box->setStandardButtons(QMessageBox::Yes | QMessageBox::No);
  box->setDefaultButton(QMessageBox::No);
  box->setEscapeButton(QMessageBox::No);
  box->button(QMessageBox::Yes)->setText(QStringLiteral("是"));
  box->button(QMessageBox::No)->setText(QStringLiteral("否"));
  return box->exec() == QMessageBox::Yes;
}

std::optional<QString> QtPrompter::OpenFile(QWidget* owner, const OpenFileRequest& request) {
  const std::unique_ptr<QFileDialog> dialog(NewOpenFileDialog(owner, request));
  if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty()) return std::nullopt;
  return dialog->selectedFiles().first();
}

std::optional<QString> QtPrompter::ChooseFolder(QWidget* owner, const QString& start) {
  QFileDialog dialog(owner);
  // Qt's own dialog, which speaks Chinese with the program.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::Directory);
  dialog.setOption(QFileDialog::ShowDirsOnly, true);
  dialog.setDirectory(start);
  dialog.setWindowModality(Qt::ApplicationModal);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().first();
}

int QtPrompter::RunModal(QDialog& dialog) { return dialog.exec(); }

QAction* QtPrompter::PopupMenu(QMenu& menu, const QPoint& global_pos) { return menu.exec(global_pos); }

}  // namespace vellumtide
