// Prompter: every modal exchange with the user (message boxes, the open-file
// dialog, the About box, the window menu) goes through this interface, so
// tests can answer each one in advance instead of racing real windows.
#ifndef VELLUMTIDE_GUI_PROMPTER_H_
#define VELLUMTIDE_GUI_PROMPTER_H_

#include <QPoint>
#include <QString>
#include <QStringList>
#include <optional>

class QAction;
class QDialog;
class QFileDialog;
class QMenu;
class QMessageBox;
class QWidget;

namespace vellumtide {

// What an open-file dialog asks for.
struct OpenFileRequest {
  // Name filters such as "文本文件 (*.txt)"; the first one applies at first.
  QStringList filters;
  // The folder the dialog opens in; empty for the working folder.
  QString folder;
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

  // Shows a dialog owned by `owner` in which a folder is chosen, opening at
  // `start`. Returns the chosen folder's path, or nothing when the user
  // cancels.
  virtual std::optional<QString> ChooseFolder(QWidget* owner, const QString& start) = 0;

  // Runs `dialog` modally. Returns its result code once it has closed.
  virtual int RunModal(QDialog& dialog) = 0;

  // Pops `menu` up at `global_pos` and returns the chosen action, or nullptr
  // when the menu was dismissed.
  virtual QAction* PopupMenu(QMenu& menu, const QPoint& global_pos) = 0;
};

// The real thing: Qt message boxes, Qt's own file dialogs (never the
// desktop's, which would not speak Chinese on every desktop) and modal loops.
class QtPrompter : public Prompter {
 public:
  void ShowMessage(QWidget* owner, const QString& text) override;
  bool AskYesNo(QWidget* owner, const QString& text) override;
  std::optional<QString> OpenFile(QWidget* owner, const OpenFileRequest& request) override;
  std::optional<QString> ChooseFolder(QWidget* owner, const QString& start) override;
  int RunModal(QDialog& dialog) override;
  QAction* PopupMenu(QMenu& menu, const QPoint& global_pos) override;
};

// Returns the title of every message box: the window's, "电子书切割器".
QString ApplicationTitle();

// Returns a new message box (owned by the caller) as ShowMessage shows it:
// application modal, `text` as plain text, one OK button, no icon.
QMessageBox* NewMessageBox(QWidget* owner, const QString& text);

// Returns a new open-file dialog (owned by the caller) as OpenFile shows it:
// Qt's own dialog, application modal, for one existing file, with the
// request's filters, in the request's folder.
QFileDialog* NewOpenFileDialog(QWidget* owner, const OpenFileRequest& request);

}  // namespace vellumtide

#endif  // VELLUMTIDE_GUI_PROMPTER_H_
