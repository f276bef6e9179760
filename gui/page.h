// Page: one tab of the main window, laid out from a DialogLayout, and
// PageTabs, the tab strip that shows the pages.
//
// A page is told when it becomes the page showing (Activated) and is asked
// before it is left (MayLeave): for another tab, or for the cut that
// "切割文档" starts. That is where a page takes what the user typed into
// its fields; a page that refuses stays showing. A page that opens files
// (OpensFiles) is also handed a file dropped onto the window.
#ifndef VELLUMTIDE_GUI_PAGE_H_
#define VELLUMTIDE_GUI_PAGE_H_

#include <QIcon>
#include <QString>
#include <QStringList>
#include <QTabWidget>
#include <QWidget>
#include <vector>

#include "gui/dialog_layout.h"

namespace vellumtide {

class Prompter;

class Page : public QWidget {
  Q_OBJECT

 public:
  // REQUIRES: `layout` outlives the page.
  explicit Page(const DialogLayout& layout, QIcon icon = QIcon());
  ~Page() override;

  // Returns the tab text: the layout's caption.
  QString title() const;
  // Returns the tab icon (null for none).
  const QIcon& icon() const { return icon_; }

  // Runs each time the page becomes the page showing. Does nothing unless
  // overridden.
  virtual void Activated();
  // Runs before the page is left. Returns whether it may be; true unless
  // overridden.
  virtual bool MayLeave();

  // Returns whether the page opens files: then a file dropped onto the
  // window while the page shows goes to Open. False unless overridden.
  virtual bool OpensFiles() const;
  // Keeps the folder of the file at `path` for the next file dialog (see
  // gui/folder_memory.h), then opens the file as the page's own command
  // does once the user has chosen it (OpenFile). REQUIRES: OpensFiles().
  void Open(const QString& path);

  // Returns the controls the Tab key reaches, in Tab order.
  const std::vector<QWidget*>& tab_stops() const { return tab_stops_; }
  // Gives the focus to the first control the Tab key reaches now; does
  // nothing when there is none.
  void FocusFirstField();

  // The layout's size.
  QSize sizeHint() const override;

 protected:
  // Lays the page out from its layout; `numbered` holds the page's widgets
  // for the layout's numbered controls (see ApplyLayout).
  void LayOut(NumberedControls numbered);
  // Asks through `prompter` for an existing file, showing `filters`, in
  // the folder kept from the file opened last; opens the file chosen (Open).
  void ChooseAndOpen(Prompter& prompter, QStringList filters);
  // Opens the file at `path`. Does nothing unless overridden.
  virtual void OpenFile(const QString& path);

 private:
  const DialogLayout& layout_;
  const QIcon icon_;
  std::vector<QWidget*> tab_stops_;
};

// A tab strip of pages. Choosing a tab asks the page showing whether it may
// be left: if it refuses, its tab is chosen again; otherwise the new page is
// activated. The first page added is activated at once.
class PageTabs : public QTabWidget {
  Q_OBJECT

 public:
  explicit PageTabs(QWidget* parent);
  ~PageTabs() override;

  // Adds `page` as the last tab; the tabs own their pages.
  void AddPage(Page* page);
  // Returns the page showing, or nullptr while there is none.
  Page* current_page() const;
  // Asks the page showing whether it may be left (see Page::MayLeave).
  bool MayLeaveCurrent();
  // Shows the page `step` tabs to the right (to the left when negative),
  // round from the last tab to the first, if the page showing may be left;
  // then gives the focus to the first field of the page showing unless the
  // focus is on that page already.
  void ShowNeighbour(int step);
  // Makes the Tab key go from the tab strip through the controls of each
  // page (those of hidden pages are passed over). Returns the last control
  // in that order, after which further controls of the window follow.
  QWidget* ChainTabOrder();

 private:
  void OnCurrentChanged(int index);

  int showing_ = -1;       // the index of the page activated last
  bool reverting_ = false;  // the strip is going back to `showing_`
};

}  // namespace vellumtide

#endif  // VELLUMTIDE_GUI_PAGE_H_
