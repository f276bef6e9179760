#include "gui/prompter.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QMenu>
#include <QMessageBox>
#include <memory>

#include "gui/messages.h"

namespace vellumtide {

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
  dialog->setAcceptMode(QFileDialog::AcceptOpen);
  dialog->setFileMode(QFileDialog::ExistingFile);
  dialog->setNameFilters(request.filters);
  if (!request.folder.isEmpty()) dialog->setDirectory(request.folder);
  dialog->setWindowModality(Qt::ApplicationModal);
  return dialog;
}

void QtPrompter::ShowMessage(QWidget* owner, const QString& text) {
  const std::unique_ptr<QMessageBox> box(NewMessageBox(owner, text));
  box->exec();
}

std::optional<QString> QtPrompter::OpenFile(QWidget* owner, const OpenFileRequest& request) {
  const std::unique_ptr<QFileDialog> dialog(NewOpenFileDialog(owner, request));
  if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty()) return std::nullopt;
  return dialog->selectedFiles().first();
}

int QtPrompter::RunModal(QDialog& dialog) { return dialog.exec(); }

QAction* QtPrompter::PopupMenu(QMenu& menu, const QPoint& global_pos) { return menu.exec(global_pos); }

}  // namespace vellumtide
