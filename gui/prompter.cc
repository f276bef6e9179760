#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QMenu>
#include <QMessageBox>
#include <memory>

#include "gui/prompter.h"

namespace vellumtide {

QString ApplicationTitle() { return QCoreApplication::applicationName(); }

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

void QtPrompter::ShowMessage(QWidget* owner, const QString& text) {
  const std::unique_ptr<QMessageBox> box(NewMessageBox(owner, text));
  box->exec();
}

std::optional<QString> QtPrompter::OpenFile(QWidget* owner, const OpenFileRequest& request) {
  QFileDialog dialog(owner);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setNameFilter(request.filter);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().first();
}

std::optional<QString> QtPrompter::ChooseFolder(QWidget* owner, const QString& start) {
  QFileDialog dialog(owner);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::Directory);
  dialog.setOption(QFileDialog::ShowDirsOnly, true);
  dialog.setDirectory(start);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().first();
}

int QtPrompter::RunModal(QDialog& dialog) { return dialog.exec(); }

QAction* QtPrompter::PopupMenu(QMenu& menu, const QPoint& global_pos) { return menu.exec(global_pos); }

}  // namespace vellumtide
