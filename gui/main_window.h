// MainWindow: the program's only window, "电子书切割器". Its tabs are the
// pages "文件分割" (SplitPage), "文件生成器" (GeneratorPage), "分割文件信息"
// (InfoPage), which share one Workspace, and "一键制作" (BookPage); below them, at the lower right,
// "切割文档" (enabled while the split page is ready to cut) and "退出".
// "退出", Esc and the close box close the window, which ends the program.
//
// The keyboard: Alt and the underlined letter press a button or go to the
// field a label names; Enter in a number field of the split page presses
// "切割文档" when it is enabled; Tab goes through the page showing, then
// "切割文档" and "退出", then the tab strip; Ctrl+Tab and Ctrl+Shift+Tab (or
// Ctrl+PgDown and Ctrl+PgUp) choose the next or previous page from anywhere.
// At start the split page's path field has the focus.
//
// A right click on the window outside the controls opens the window menu
// with "关于 Vellumtide..."; that item and F1 open the About box.
//
// A single local file dropped onto the window from a file manager goes to
// the page showing if that page opens dropped files: the split page loads
// it as "浏览" would, the generator page takes it as "新文件" would, the book
// page reads it as its "浏览" would.
#ifndef VELLUMTIDE_GUI_MAIN_WINDOW_H_
#define VELLUMTIDE_GUI_MAIN_WINDOW_H_

#include <QDialog>

#include "gui/workspace.h"

class QPushButton;

namespace vellumtide {

class BookPage;
class GeneratorPage;
class InfoPage;
class PageTabs;
class Prompter;
class SplitPage;

class MainWindow : public QDialog {
  Q_OBJECT

 public:
  // Builds the window, centred on the screen, with the split page showing.
  // REQUIRES: `prompter` outlives the window.
  explicit MainWindow(Prompter& prompter, QWidget* parent = nullptr);
  ~MainWindow() override;

  Workspace& workspace() { return workspace_; }
  PageTabs& tabs() { return *tabs_; }
  SplitPage& split_page() { return *split_page_; }
  GeneratorPage& generator_page() { return *generator_page_; }
  InfoPage& info_page() { return *info_page_; }
  BookPage& book_page() { return *book_page_; }
  QPushButton& cut_button() { return *cut_; }
  QPushButton& exit_button() { return *exit_; }

  // "切割文档": the page showing is left, then the split page cuts.
  void Cut();
  // Shows the About box modally.
  void ShowAbout();

 protected:
  void contextMenuEvent(QContextMenuEvent* event) override;
  // Drops reach the window before any control: the window watches its
  // window-system window for file drops once it shows.
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void LayOut();
  // Returns whether the page showing opens a dropped file.
  bool TakesDroppedFiles() const;

  Prompter& prompter_;
  Workspace workspace_;
  PageTabs* const tabs_;
  SplitPage* const split_page_;
  GeneratorPage* const generator_page_;
  InfoPage* const info_page_;
  BookPage* const book_page_;
  QPushButton* const cut_;
  QPushButton* const exit_;
};

// Shows a MainWindow with `prompter` until the user closes it. Returns the
// program's exit status, 0. REQUIRES: a QApplication exists.
int RunMainWindow(Prompter& prompter);

}  // namespace vellumtide

#endif  // VELLUMTIDE_GUI_MAIN_WINDOW_H_
