#include "tests/gui/gui_test_support.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QWidget>

namespace vellumtide::testing {

void FakePrompter::ShowMessage(QWidget*, const QString& text) {
  messages.push_back(text);
  if (on_message) on_message(text);
}

bool FakePrompter::AskYesNo(QWidget*, const QString& text) {
  questions.push_back(text);
  if (answers_.empty()) {
    unexpected.push_back(QStringLiteral("question ") + text);
    return false;
  }
  const bool yes = answers_.front();
  answers_.pop_front();
  return yes;
}

std::optional<QString> FakePrompter::OpenFile(QWidget*, const OpenFileRequest& request) {
  file_requests.push_back(request);
  if (open_answers_.empty()) {
    unexpected.push_back(QStringLiteral("open-file dialog"));
    return std::nullopt;
  }
  const bool chosen = open_answers_.front().has_value();
  const QString path = chosen ? *open_answers_.front() : QString();
  open_answers_.pop_front();
  if (!chosen) return std::nullopt;
  return path;
}

int FakePrompter::RunModal(QDialog& dialog) {
  modal_titles.push_back(dialog.windowTitle());
  if (modal_handlers_.empty()) {
    unexpected.push_back(QStringLiteral("modal dialog ") + dialog.windowTitle());
    return QDialog::Rejected;
  }
  std::function<void(QDialog&)> handler = std::move(modal_handlers_.front());
  modal_handlers_.pop_front();
  dialog.setWindowModality(Qt::ApplicationModal);
  ShowActive(dialog);
  handler(dialog);
  if (dialog.isVisible()) {
    unexpected.push_back(QStringLiteral("dialog left open: ") + dialog.windowTitle());
    dialog.reject();
  }
  return dialog.result();
}

QAction* FakePrompter::PopupMenu(QMenu& menu, const QPoint&) {
  menu_items.clear();
  for (QAction* action : menu.actions()) {
    if (!action->isSeparator()) menu_items.push_back(action->text());
  }
  if (menu_choices_.empty()) {
    unexpected.push_back(QStringLiteral("popup menu"));
    return nullptr;
  }
  const QString choice = menu_choices_.front();
  menu_choices_.pop_front();
  for (QAction* action : menu.actions()) {
    if (!choice.isEmpty() && action->text() == choice) return action;
  }
  if (!choice.isEmpty()) unexpected.push_back(QStringLiteral("no menu item ") + choice);
  return nullptr;
}

SheetHarness::SheetHarness() : sheet(nullptr, prompter) {
  sheet.Create();
  ShowActive(sheet);
}

SheetHarness::~SheetHarness() = default;

QTabWidget* SheetHarness::tabs() { return sheet.findChild<QTabWidget*>(QStringLiteral("tabs")); }

QPushButton* SheetHarness::apply() { return sheet.GetButton(kIdApplyNow); }

void SheetHarness::RightClick(QWidget* widget, QPoint pos) {
  QTest::mouseClick(sheet.windowHandle(), Qt::RightButton, {}, widget->mapTo(&sheet, pos));
}

QString SaveShot(QWidget& widget, const QString& name) {
  const QString folder = QStringLiteral(VELLUMTIDE_GUI_SHOTS_DIR);
  QDir().mkpath(folder);
  const QString path = folder + QLatin1Char('/') + name + QStringLiteral(".png");
  widget.grab().save(path);
  return path;
}

bool ShowActive(QWidget& window) {
  window.show();
  window.activateWindow();
  return QTest::qWaitForWindowActive(&window);
}

bool WriteBytes(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  return file.write(bytes) == bytes.size();
}

QByteArray ReadBytes(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

bool SheetFixture::CreateSheet() {
  h_ = std::make_unique<SheetHarness>();
  dir_ = std::make_unique<QTemporaryDir>();
  return dir_->isValid();
}

void SheetFixture::CheckAndDestroySheet() {
  QVERIFY2(prompter().unexpected.isEmpty(), qPrintable(prompter().unexpected.join("; ")));
  QVERIFY(prompter().AllAnswersUsed());
  h_.reset();
  dir_.reset();
}

QString SheetFixture::Write(const QString& name, const QByteArray& bytes) {
  const QString path = File(name);
  QDir().mkpath(QFileInfo(path).path());
  WriteBytes(path, bytes);
  return path;
}

}  // namespace vellumtide::testing
