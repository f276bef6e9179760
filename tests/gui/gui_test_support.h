// Helpers for the desktop program's Qt tests: a Prompter whose answers are
// queued in advance, the main window ready to drive, pictures of windows
// for a person to look at, and small file utilities.
#ifndef VELLUMTIDE_TESTS_GUI_GUI_TEST_SUPPORT_H_
#define VELLUMTIDE_TESTS_GUI_GUI_TEST_SUPPORT_H_

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>
#include <deque>
#include <functional>
#include <memory>
#include <optional>

#include "gui/main_window.h"
#include "gui/prompter.h"

class QMimeData;
class QPushButton;
class QTabWidget;
class QWidget;

namespace vellumtide::testing {

// Points the user's settings (QSettings, and Qt's own file dialog state) at
// a temporary folder for the rest of the process, so that no test reads or
// writes the user's. Returns that folder.
QString UseTemporarySettings();

// Answers every modal exchange from queues filled by the test beforehand and
// records what was shown. A call with nothing queued is recorded in
// `unexpected` and answered as if the user had cancelled.
class FakePrompter : public Prompter {
 public:
  // Answer for the next open-file dialog: a path, or nullopt for Cancel.
  void QueueOpenFile(std::optional<QString> answer) { open_answers_.push_back(std::move(answer)); }
  // Answer for the next folder dialog: a path, or nullopt for Cancel.
  void QueueFolder(std::optional<QString> answer) { folder_answers_.push_back(std::move(answer)); }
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
    return open_answers_.empty() && folder_answers_.empty() && modal_handlers_.empty() && menu_choices_.empty() &&
           answers_.empty();
  }

  void ShowMessage(QWidget* owner, const QString& text) override;
  bool AskYesNo(QWidget* owner, const QString& text) override;
  std::optional<QString> OpenFile(QWidget* owner, const OpenFileRequest& request) override;
  std::optional<QString> ChooseFolder(QWidget* owner, const QString& start) override;
  int RunModal(QDialog& dialog) override;
  QAction* PopupMenu(QMenu& menu, const QPoint& global_pos) override;

  // Runs as each message is shown, before ShowMessage returns.
  std::function<void(const QString&)> on_message;

  QStringList messages;                   // every message, in order
  QStringList questions;                  // every yes/no question, in order
  QList<OpenFileRequest> file_requests;   // every open-file dialog
  QStringList folder_starts;              // where every folder dialog opened
  QStringList modal_titles;               // title of every modal dialog
  QStringList menu_items;                 // items of the last popup menu
  QStringList unexpected;                 // calls nothing was queued for

 private:
  // Returns the next of `answers` (nothing: cancelled), or nothing when
  // none was queued, noting `dialog` as unexpected.
  std::optional<QString> NextPath(std::deque<std::optional<QString>>* answers, const char* dialog);

  std::deque<std::optional<QString>> open_answers_;
  std::deque<std::optional<QString>> folder_answers_;
  std::deque<std::function<void(QDialog&)>> modal_handlers_;
  std::deque<QString> menu_choices_;
  std::deque<bool> answers_;
};

// The main window with a FakePrompter, shown and active.
class WindowHarness {
 public:
  WindowHarness();
  ~WindowHarness();

  // Returns the control named `id` (its number), searched on every page.
  template <typename T>
  T* Find(int id) {
    return window.findChild<T*>(QString::number(id));
  }
  QTabWidget* tabs();
  QPushButton* cut();
  // A right click as the window system delivers it, context menu included.
  void RightClick(QWidget* widget, QPoint pos);

 private:
  // First of all: the window never sees the user's settings.
  const QString settings_folder_ = UseTemporarySettings();

 public:
  FakePrompter prompter;
  MainWindow window;
};

// Per-test state of the suites that drive the main window: a new window and
// temporary folder for every test, and at its end the check that every
// queued answer was used and nothing unqueued was asked. Also the steps
// that several suites take.
class WindowFixture {
 protected:
  // Call from init(). Returns false when the window or folder is not usable.
  bool CreateWindow();
  // Call from cleanup(): checks the prompter, then destroys window and folder.
  void CheckAndDestroyWindow();

  FakePrompter& prompter() { return h_->prompter; }
  MainWindow& window() { return h_->window; }
  template <typename T>
  T* Find(int id) {
    return h_->Find<T>(id);
  }
  // Returns the path of `name` in the temporary folder.
  QString File(const QString& name) const { return dir_->filePath(name); }
  // Writes `bytes` to `name` in the temporary folder, making the folders it
  // names. Returns the file's path.
  QString Write(const QString& name, const QByteArray& bytes);

  // Drags `mime` over control `id` of the page showing and drops it there:
  // enter, move and drop reach the window, then the events the drop posted
  // run. Returns whether both the move and the drop were accepted.
  bool DropOn(int id, const QMimeData& mime);
  // Drops `urls` (files, as a file manager drags them) onto control `id`.
  bool DropFiles(int id, const QList<QUrl>& urls);

  // Presses "浏览" on the split page, answering its dialog with `answer`.
  void Browse(const std::optional<QString>& answer);
  // Puts `text` into edit `id` (typed when the edit is writable) and leaves
  // it with the Tab key.
  void EnterAndLeave(int id, const QString& text);
  // Returns the part files of the workspace's last cut, which the generator
  // page lists.
  QStringList CutParts();
  // Browses `source` and cuts it into parts of `lines_per_part` lines with
  // "切割文档", from the page showing; checks that only "切分完成!" showed
  // and forgets it.
  void CutByLines(const QString& source, int lines_per_part);

  std::unique_ptr<WindowHarness> h_;
  std::unique_ptr<QTemporaryDir> dir_;
};

// Saves a picture of `widget` as <output folder>/<name>.png. Returns the
// file's path.
QString SaveShot(QWidget& widget, const QString& name);

// Shows `window` and makes it the active window, so that focus and key
// events reach it. Returns false when it never became active.
bool ShowActive(QWidget& window);

// Answers the next real modal window (a QtPrompter's message box or file
// dialog) once it shows: `handler` gets it and must close it as a user
// would. One that is left open is rejected, so that the test goes on.
void AnswerNextModal(std::function<void(QWidget&)> handler);

// Returns the text the tooltip of `widget` shows (tooltips are markup).
QString ToolTipText(const QWidget& widget);

// Writes `bytes` to `path`. Returns false on failure.
bool WriteBytes(const QString& path, const QByteArray& bytes);
// Returns the contents of `path`, or an empty array when it cannot be read.
QByteArray ReadBytes(const QString& path);

}  // namespace vellumtide::testing

#endif  // VELLUMTIDE_TESTS_GUI_GUI_TEST_SUPPORT_H_
