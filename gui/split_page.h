// SplitPage: the "文件分割" tab. The user chooses the source file ("浏览", or
// a file dropped onto the window), ticks at most one split mode and enters
// its value; "切割文档" then cuts the document (Cut).
//
// The three mode boxes act like radio buttons that can all be cleared: a
// ticked box makes its edit writable and its mode on, and switches the two
// other modes off; with no mode on, a cut splits by size with 1024 KB. A
// mode's edit is checked when it loses the focus: only digits ("含有非数字字符!"
// otherwise, the value unchanged), then the value is stored and checked
// against the mode's range, whose message shows when it lies outside.
//
// Enter in a mode's edit, while a cut may run, checks the edit as leaving
// it would and then asks for the cut (CutRequested). A read-only edit is
// passed over by the Tab key.
//
// The path edit shows the document's path. A path typed there names the
// parts of the next cut (a relative one lies in the folder of the file last
// chosen); it is taken when the page is left or cuts.
#ifndef VELLUMTIDE_GUI_SPLIT_PAGE_H_
#define VELLUMTIDE_GUI_SPLIT_PAGE_H_

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "gui/page.h"
#include "split/split_engine.h"

namespace vellumtide {

class Prompter;
class Workspace;

class SplitPage : public Page {
  Q_OBJECT

 public:
  // Starts splitting by size with 1000 KB per part, the other two modes off
  // with empty edits. REQUIRES: `workspace` and `prompter` outlive the page.
  SplitPage(Workspace& workspace, Prompter& prompter);
  ~SplitPage() override;

  const SplitSettings& settings() const { return settings_; }
  // Returns whether a cut may run: a document has loaded and has not been
  // cut since, or its last cut was refused.
  bool ready() const { return ready_; }

  // "浏览": asks for a file, in the folder of the file opened last, and
  // opens it.
  void Browse();
  // Cuts the document with the settings through the workspace and shows
  // how it went. When files no cut of the source wrote are in the way of
  // its parts, a question lists them first: "否" keeps every file and cuts
  // nothing, "是" takes them over. A cut that was carried out (also one
  // that failed at a part) leaves the page not ready until the next load; a
  // refused one leaves it ready. Does nothing unless ready().
  void Cut();

  // Takes a path typed into the path edit. Returns true.
  bool MayLeave() override;
  bool OpensFiles() const override { return true; }

 signals:
  // ready() changed.
  void ReadyChanged(bool ready);
  // Enter was pressed in a mode's edit while ready(), after that edit's
  // check: "切割文档" is wanted.
  void CutRequested();

 protected:
  // Loads `path` as the source document through the workspace and shows it
  // in the path edit; the page is then ready, or, when the document did
  // not load, shows "error file!" and is not ready.
  void OpenFile(const QString& path) override;
  // Checks a mode's edit when it loses the focus.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  enum Mode { kSize = 0, kLines = 1, kCount = 2 };
  struct ModeControls {
    QCheckBox* box;
    QLineEdit* edit;
  };

  void OnEnter(Mode mode);
  void OnModeClicked(Mode mode);
  void SetModeOn(Mode mode, bool on);
  void CheckValue(Mode mode);
  // Makes a path typed into the path edit the one that names the parts.
  void TakeTypedPath();
  void SetReady(bool ready);
  void ShowPath(const std::string& path);
  void Show(const QString& text);

  Workspace& workspace_;
  Prompter& prompter_;
  QLineEdit* const path_edit_ = new QLineEdit(this);
  QPushButton* const browse_ = new QPushButton(this);
  // In the order of Mode.
  const std::array<ModeControls, 3> modes_{{{new QCheckBox(this), new QLineEdit(this)},
                                            {new QCheckBox(this), new QLineEdit(this)},
                                            {new QCheckBox(this), new QLineEdit(this)}}};
  SplitSettings settings_;
  bool ready_ = false;
  // The mode whose edit Enter checked last, unchanged since: leaving it
  // does not check it again.
  std::optional<Mode> checked_on_enter_;
  // The path edit's text as the page last wrote it, and the folder of the
  // file last chosen.
  QString shown_path_;
  std::string chosen_folder_;
};

}  // namespace vellumtide

#endif  // VELLUMTIDE_GUI_SPLIT_PAGE_H_
