/*
 * Puts the Qt standard dialogs behind QtPrompter's prompts: message and yes/no boxes, a
 * single-file open dialog, modal runs of a given dialog and menu popups. Both boxes start from
 * NewMessageBox, which gives them the application name as title, plain text, no icon, one OK
 * button and application modality; AskYesNo then swaps the buttons. Each call blocks in exec()
 * until the user answers.
 */
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>

#include "ui_framework/prompter.h"

namespace vellumtide {

QString ApplicationTitle() { return QCoreApplication::applicationName(); }

QMessageBox* NewMessageBox(QWidget* owner, const QString& text) {
  auto* box = new QMessageBox(owner);
  box->setWindowTitle(ApplicationTitle());
  box->setIcon(QMessageBox::NoIcon);
  // Plain text, so any markup characters in `text` show literally.
  box->setTextFormat(Qt::PlainText);
  box->setText(text);
  box->setStandardButtons(QMessageBox::Ok);
  box->setDefaultButton(QMessageBox::Ok);
  box->setWindowModality(Qt::ApplicationModal);
  return box;
}

void QtPrompter::ShowMessage(QWidget* owner, const QString& text) {
  QMessageBox* box = NewMessageBox(owner, text);
  box->exec();
  // The box is a child of `owner`; deleting it here keeps boxes from piling up under `owner` until
  // it dies.
  delete box;
}

bool QtPrompter::AskYesNo(QWidget* owner, const QString& text) {
  QMessageBox* box = NewMessageBox(owner, text);
  box->setStandardButtons(QMessageBox::Yes | QMessageBox::No);
  // No is the default, so pressing Enter answers no.
  box->setDefaultButton(QMessageBox::No);
  box->button(QMessageBox::Yes)->setText(QStringLiteral("是"));
  box->button(QMessageBox::No)->setText(QStringLiteral("否"));
  // Any result other than Yes, closing the box included, counts as no.
  const bool yes = box->exec() == QMessageBox::Yes;
  delete box;
  return yes;
}

std::optional<QString> QtPrompter::OpenFile(QWidget* owner, const OpenFileRequest& request) {
  QFileDialog dialog(owner);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setNameFilter(request.filter);
  // A cancelled dialog or an empty selection gives nullopt; ExistingFile lets at most one file be
  // chosen.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().first();
}

int QtPrompter::RunModal(QDialog& dialog) { return dialog.exec(); }

// Returns the chosen action, or nullptr when the menu is dismissed.
QAction* QtPrompter::PopupMenu(QMenu& menu, const QPoint& global_pos) { return menu.exec(global_pos); }

}  // namespace vellumtide
