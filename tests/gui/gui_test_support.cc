/*
 * Implements the test helpers declared in gui_test_support.h. FakePrompter takes each answer from
 * the front of its queue and logs every call it receives. When a queue is empty, it records the
 * call in `unexpected` and returns what a cancel would give. WindowHarness builds the main window
 * around that prompter and shows it. WindowFixture makes a harness and temporary folder for each
 * test, drives real widgets through QTest clicks, keys and events sent to the window handle, and
 * in CheckAndDestroyWindow fails the test if anything unqueued was asked or any queued answer was
 * left over.
 */
#include "tests/gui/gui_test_support.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTest>
#include <QTextDocumentFragment>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include "gui/control_ids.h"
#include "gui/page.h"
#include "gui/path_text.h"

namespace vellumtide::testing {

void FakePrompter::ShowMessage(QWidget*, const QString& text) {
  messages.push_back(text);
  if (on_message) on_message(text);
}

bool FakePrompter::AskYesNo(QWidget*, const QString& text) {
  questions.push_back(text);
  // With nothing queued, the question is logged and answered "no".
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
  return NextPath(&open_answers_, "open-file dialog");
}

std::optional<QString> FakePrompter::ChooseFolder(QWidget*, const QString& start) {
  folder_starts.push_back(start);
  return NextPath(&folder_answers_, "folder dialog");
}

std::optional<QString> FakePrompter::NextPath(std::deque<std::optional<QString>>* answers, const char* dialog) {
  if (answers->empty()) {
    unexpected.push_back(QString::fromLatin1(dialog));
    return std::nullopt;
  }
  // A queued nullopt means the user cancelled; it is returned like a path, unlike an empty queue,
  // which is also logged.
  std::optional<QString> answer = std::move(answers->front());
  answers->pop_front();
  return answer;
}

int FakePrompter::RunModal(QDialog& dialog) {
  modal_titles.push_back(dialog.windowTitle());
  if (modal_handlers_.empty()) {
    unexpected.push_back(QStringLiteral("modal dialog ") + dialog.windowTitle());
    return QDialog::Rejected;
  }
  std::function<void(QDialog&)> handler = std::move(modal_handlers_.front());
  modal_handlers_.pop_front();
  // The dialog is shown modal and active, not exec'd, so the handler runs at once and its key and
  // focus events reach the dialog; the returned result is whatever the handler's accept or reject
  // set.
  dialog.setWindowModality(Qt::ApplicationModal);
  ShowActive(dialog);
  handler(dialog);
  // A handler that leaves the dialog open gets it rejected, so the caller sees Rejected and the
  // test can check `unexpected`.
  if (dialog.isVisible()) {
    unexpected.push_back(QStringLiteral("dialog left open: ") + dialog.windowTitle());
    dialog.reject();
  }
  return dialog.result();
}

QAction* FakePrompter::PopupMenu(QMenu& menu, const QPoint&) {
  // Cleared on each popup, so it only ever holds the last menu's items, separators skipped.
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
  // An empty choice never matches, so the menu is dismissed with nullptr and nothing is logged.
  // Matching compares the whole action text, mnemonic "&" included.
  for (QAction* action : menu.actions()) {
    if (!choice.isEmpty() && action->text() == choice) return action;
  }
  if (!choice.isEmpty()) unexpected.push_back(QStringLiteral("no menu item ") + choice);
  return nullptr;
}

WindowHarness::WindowHarness() : window(prompter) { ShowActive(window); }

WindowHarness::~WindowHarness() = default;

QTabWidget* WindowHarness::tabs() { return &window.tabs(); }

QPushButton* WindowHarness::cut() { return &window.cut_button(); }

void WindowHarness::RightClick(QWidget* widget, QPoint pos) {
  // The click goes to the window handle at the widget point mapped into window coordinates, so Qt
  // delivers it as a real click, context-menu event included.
  QTest::mouseClick(window.windowHandle(), Qt::RightButton, {}, widget->mapTo(&window, pos));
}

QString SaveShot(QWidget& widget, const QString& name) {
  const QString folder = QStringLiteral(VELLUMTIDE_GUI_SHOTS_DIR);
  // The folder is made when missing; a failed save is not reported, and the path is returned
  // anyway.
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

void AnswerNextModal(std::function<void(QWidget&)> handler) {
  constexpr int kTries = 500;
  constexpr int kWaitMs = 10;
  // Held by shared pointer so each timer callback can reschedule the same function. It tries 500
  // times, 10 ms apart (about 5 s), then gives up silently.
  auto attempt = std::make_shared<std::function<void(int)>>();
  *attempt = [attempt, handler = std::move(handler)](int tries_left) {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr || !modal->isVisible()) {
      if (tries_left > 0) QTimer::singleShot(kWaitMs, [attempt, tries_left] { (*attempt)(tries_left - 1); });
      return;
    }
    handler(*modal);
    if (modal->isVisible()) {
      QWARN("the modal window was left open");
      if (auto* dialog = qobject_cast<QDialog*>(modal)) {
        dialog->reject();
      } else {
        modal->close();
      }
    }
  };
  // The first try is queued with no delay, so it runs once the event loop spins, after the caller
  // has opened its modal window.
  QTimer::singleShot(0, [attempt] { (*attempt)(kTries); });
}

QString UseTemporarySettings() {
  // Both statics are set up once per process; every later call returns the same folder.
  static QTemporaryDir folder;
  [[maybe_unused]] static const bool pointed = [] {
    QStandardPaths::setTestModeEnabled(true);
    for (QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat}) {
      QSettings::setPath(format, QSettings::UserScope, folder.path());
    }
    return true;
  }();
  return folder.path();
}

QString ToolTipText(const QWidget& widget) { return QTextDocumentFragment::fromHtml(widget.toolTip()).toPlainText(); }

bool WriteBytes(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  // Succeeds only when every byte was written.
  return file.write(bytes) == bytes.size();
}

QByteArray ReadBytes(const QString& path) {
  QFile file(path);
  // An unreadable file and an empty one both give an empty array.
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

bool WindowFixture::CreateWindow() {
  h_ = std::make_unique<WindowHarness>();
  dir_ = std::make_unique<QTemporaryDir>();
  return h_->window.isActiveWindow() && dir_->isValid();
}

void WindowFixture::CheckAndDestroyWindow() {
  // Checked before the reset, since the prompter lives inside the harness.
  QVERIFY2(prompter().unexpected.isEmpty(), qPrintable(prompter().unexpected.join("; ")));
  QVERIFY(prompter().AllAnswersUsed());
  h_.reset();
  dir_.reset();
}

QString WindowFixture::Write(const QString& name, const QByteArray& bytes) {
  const QString path = File(name);
  QDir().mkpath(QFileInfo(path).path());
  WriteBytes(path, bytes);
  return path;
}

bool WindowFixture::DropOn(int id, const QMimeData& mime) {
  QWindow* window = this->window().windowHandle();
  const QWidget* target = Find<QWidget>(id);
  // Events go to the window handle at the target's centre in window coordinates, so Qt routes them
  // to the widget under that point.
  const QPoint pos = target->mapTo(&this->window(), target->rect().center());
  const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
  QDragEnterEvent enter(pos, actions, &mime, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(window, &enter);
  QDragMoveEvent move(pos, actions, &mime, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(window, &move);
  QDropEvent drop(QPointF(pos), actions, &mime, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(window, &drop);
  // Runs what the drop posted before acceptance is read; the enter event's acceptance is not
  // required.
  QCoreApplication::sendPostedEvents();
  return move.isAccepted() && drop.isAccepted();
}

bool WindowFixture::DropFiles(int id, const QList<QUrl>& urls) {
  QMimeData mime;
  mime.setUrls(urls);
  return DropOn(id, mime);
}

void WindowFixture::Browse(const std::optional<QString>& answer) {
  prompter().QueueOpenFile(answer);
  QTest::mouseClick(Find<QPushButton>(kIdcBrowse), Qt::LeftButton);
}

void WindowFixture::EnterAndLeave(int id, const QString& text) {
  QLineEdit* edit = Find<QLineEdit>(id);
  // Focus comes first so that the final Tab moves focus out of the edit. A read-only edit ignores
  // typing, so its text is set directly.
  edit->setFocus(Qt::OtherFocusReason);
  if (edit->isReadOnly()) {
    edit->setText(text);
  } else {
    edit->clear();
    bool latin1 = true;
    // Only ASCII text is typed key by key; for example "12" is typed, while "小说" is committed in
    // one input method event.
    for (QChar c : text) latin1 = latin1 && c.unicode() < 0x80;
    if (latin1) {
      QTest::keyClicks(edit, text);
    } else {
      // Text beyond the keyboard arrives from the input method.
      QInputMethodEvent input;
      input.setCommitString(text);
      QApplication::sendEvent(edit, &input);
    }
  }
  QTest::keyClick(edit, Qt::Key_Tab);
}

QStringList WindowFixture::CutParts() {
  QStringList parts;
  for (const WrittenPart& part : window().workspace().last_cut().parts) parts.push_back(PathFromBytes(part.path));
  return parts;
}

void WindowFixture::CutByLines(const QString& source, int lines_per_part) {
  // The split page (tab 0) holds Browse and the line controls; the previous tab is restored before
  // cutting so the cut runs from the page that was showing.
  const int showing = h_->tabs()->currentIndex();
  h_->tabs()->setCurrentIndex(0);
  Browse(source);
  // Clicked only when unchecked, since a click toggles the box.
  if (!Find<QCheckBox>(kIdcLinesCheck)->isChecked()) {
    QTest::mouseClick(Find<QCheckBox>(kIdcLinesCheck), Qt::LeftButton);
  }
  EnterAndLeave(kIdcLinesEdit, QString::number(lines_per_part));
  h_->tabs()->setCurrentIndex(showing);
  QTest::mouseClick(h_->cut(), Qt::LeftButton);
  QCOMPARE(prompter().messages, QStringList({"切分完成!"}));
  prompter().messages.clear();
}

}  // namespace vellumtide::testing
