// Helpers for the desktop program's Qt tests: a Prompter whose answers are
// queued in advance, pictures of windows for a person to look at, and small
// file utilities.
#ifndef VELLUMTIDE_TESTS_GUI_GUI_TEST_SUPPORT_H_
#define VELLUMTIDE_TESTS_GUI_GUI_TEST_SUPPORT_H_

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <deque>
#include <functional>
#include <memory>
#include <optional>

#include "app/main_sheet.h"
#include "ui_framework/prompter.h"

class QTabWidget;
class QWidget;

namespace vellumtide::testing {

// Answers every modal exchange from queues filled by the test beforehand and
// records what was shown. A call with nothing queued is recorded in
// `unexpected` and answered as if the user had cancelled.
class FakePrompter : public Prompter {
 public:
  // Answer for the next open-file dialog: a path, or nullopt for Cancel.
  void QueueOpenFile(std::optional<QString> answer) { open_answers_.push_back(std::move(answer)); }
  // Handler for the next modal dialog. It gets the dialog shown (not yet
  // closed) and must close it as a user would; the dialog's result is
  // returned to the caller.
  void QueueModal(std::function<void(QDialog&)> handler) { modal_handlers_.push_back(std::move(handler)); }
  // Answer for the next yes/no question: true for "是".
  void QueueAnswer(bool yes) { answers_.push_back(yes); }
  // Choice for the next popup menu: the text of the item to choose, or an
  // empty string to dismiss the menu.
  void QueueMenuChoice(const QString& text) { menu_choices_.push_back(text); }

  // Returns whether every queued answer has been used.
  bool AllAnswersUsed() const {
    return open_answers_.empty() && modal_handlers_.empty() && menu_choices_.empty() && answers_.empty();
  }

  void ShowMessage(QWidget* owner, const QString& text) override;
  bool AskYesNo(QWidget* owner, const QString& text) override;
  std::optional<QString> OpenFile(QWidget* owner, const OpenFileRequest& request) override;
  int RunModal(QDialog& dialog) override;
  QAction* PopupMenu(QMenu& menu, const QPoint& global_pos) override;

  // Runs as each message is shown, before ShowMessage returns.
  std::function<void(const QString&)> on_message;

  QStringList messages;                   // every message, in order
  QStringList questions;                  // every yes/no question, in order
  QList<OpenFileRequest> file_requests;   // every open-file dialog
  QStringList modal_titles;               // title of every modal dialog
  QStringList menu_items;                 // items of the last popup menu
  QStringList unexpected;                 // calls nothing was queued for

 private:
  std::deque<std::optional<QString>> open_answers_;
  std::deque<std::function<void(QDialog&)>> modal_handlers_;
  std::deque<QString> menu_choices_;
  std::deque<bool> answers_;
};

// The main sheet with a FakePrompter, created, shown and active.
class SheetHarness {
 public:
  SheetHarness();
  ~SheetHarness();

  // Returns the control (or standard button) named `id`, searched on every
  // page that has been created.
  template <typename T>
  T* Find(int id) {
    return sheet.findChild<T*>(QString::number(id));
  }
  QTabWidget* tabs();
  QPushButton* apply();
  // A right click as the window system delivers it, context menu included.
  void RightClick(QWidget* widget, QPoint pos);

  FakePrompter prompter;
  CMyPropertySheet sheet;
};

// Per-test state of the suites that drive the main sheet: a new sheet and
// temporary folder for every test, and at its end the check that every
// queued answer was used and nothing unqueued was asked.
class SheetFixture {
 protected:
  // Call from init(). Returns false when the sheet or folder is not usable.
  bool CreateSheet();
  // Call from cleanup(): checks the prompter, then destroys sheet and folder.
  void CheckAndDestroySheet();

  FakePrompter& prompter() { return h_->prompter; }
  template <typename T>
  T* Find(int id) {
    return h_->Find<T>(id);
  }
  // Returns the path of `name` in the temporary folder.
  QString File(const QString& name) const { return dir_->filePath(name); }
  // Writes `bytes` to `name` in the temporary folder, making the folders it
  // names. Returns the file's path.
  QString Write(const QString& name, const QByteArray& bytes);

  std::unique_ptr<SheetHarness> h_;
  std::unique_ptr<QTemporaryDir> dir_;
};

// Saves a picture of `widget` as <output folder>/<name>.png. Returns the
// file's path.
QString SaveShot(QWidget& widget, const QString& name);

// Shows `window` and makes it the active window, so that focus and key
// events reach it. Returns false when it never became active.
bool ShowActive(QWidget& window);

// Writes `bytes` to `path`. Returns false on failure.
bool WriteBytes(const QString& path, const QByteArray& bytes);
// Returns the contents of `path`, or an empty array when it cannot be read.
QByteArray ReadBytes(const QString& path);

}  // namespace vellumtide::testing

#endif  // VELLUMTIDE_TESTS_GUI_GUI_TEST_SUPPORT_H_
