// Prompter: every modal exchange with the user (message boxes, the open-file
// dialog, modal dialogs, the window menu) goes through this interface, so
// tests can answer each one in advance instead of racing real windows.
#ifndef VELLUMTIDE_UI_FRAMEWORK_PROMPTER_H_
#define VELLUMTIDE_UI_FRAMEWORK_PROMPTER_H_

#include <QPoint>
#include <QString>
#include <optional>

class QAction;
class QDialog;
class QMenu;
class QMessageBox;
class QWidget;

namespace vellumtide {

// What an open-file dialog asks for.
struct OpenFileRequest {
  QString filter;  // name filters separated by ";;", e.g. "All Files (*)"
};

class Prompter {
 public:
  virtual ~Prompter() = default;

  // Shows `text` in a modal box owned by `owner`, with an OK button only,
  // no icon, titled with the application title. Returns once it is closed.
  virtual void ShowMessage(QWidget* owner, const QString& text) = 0;

  // Asks `text` in a modal box owned by `owner` with the buttons "是" and
  // "否" ("否" the default), titled with the application title. Returns
  // whether the user chose "是".
  virtual bool AskYesNo(QWidget* owner, const QString& text) = 0;

  // Shows an open-file dialog owned by `owner` in which only an existing
  // file can be chosen. Returns the chosen file's full path, or nothing when
  // the user cancels.
  virtual std::optional<QString> OpenFile(QWidget* owner, const OpenFileRequest& request) = 0;

  // Runs `dialog` modally. Returns its result code once it has closed.
  virtual int RunModal(QDialog& dialog) = 0;

  // Pops `menu` up at `global_pos` and returns the chosen action, or nullptr
  // when the menu was dismissed.
  virtual QAction* PopupMenu(QMenu& menu, const QPoint& global_pos) = 0;
};

// The real thing: Qt message boxes, file dialogs and modal loops.
class QtPrompter : public Prompter {
 public:
  void ShowMessage(QWidget* owner, const QString& text) override;
  bool AskYesNo(QWidget* owner, const QString& text) override;
  std::optional<QString> OpenFile(QWidget* owner, const OpenFileRequest& request) override;
  int RunModal(QDialog& dialog) override;
  QAction* PopupMenu(QMenu& menu, const QPoint& global_pos) override;
};

// Returns the title of every message box: the application's name, which is
// the executable's file name unless the program sets another.
QString ApplicationTitle();

// Returns a new message box (owned by the caller) as ShowMessage shows it:
// application modal, `text` as plain text, one OK button, no icon.
QMessageBox* NewMessageBox(QWidget* owner, const QString& text);

}  // namespace vellumtide

#endif  // VELLUMTIDE_UI_FRAMEWORK_PROMPTER_H_
