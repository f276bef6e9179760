// PropertySheet: a modal window with a tab strip of PropertyPages and the
// standard row of buttons OK, cancel, apply and help at its lower right.
//
// Apply: the active page leaves (OnKillActive), then every page created so
// far applies (OnApply) in the order added. A page that refuses stops the
// apply; the sheet stays on the page that is showing and the button stays
// enabled. When all accept, their modified marks are cleared.
// Cancel (the cancel button, Esc or the close box): every created page runs
// OnCancel and the sheet closes.
// Switching tabs: the active page leaves (it may refuse and stay), the new
// page is created if it has never shown, then activated (OnSetActive).
#ifndef VELLUMTIDE_UI_FRAMEWORK_PROPERTY_SHEET_H_
#define VELLUMTIDE_UI_FRAMEWORK_PROPERTY_SHEET_H_

#include <QDialog>
#include <QString>
#include <vector>

class QContextMenuEvent;
class QMenu;
class QPushButton;
class QTabWidget;

namespace vellumtide {

class Prompter;
class PropertyPage;

// Identifiers (and object names) of the standard sheet buttons.
inline constexpr int kIdOk = 1;
inline constexpr int kIdCancel = 2;
inline constexpr int kIdHelp = 9;
inline constexpr int kIdApplyNow = 12321;

class PropertySheet : public QDialog {
  Q_OBJECT

 public:
  // `caption` is the window title until SetTitle; `initial_page` is the page
  // active when the sheet opens. REQUIRES: `prompter` outlives the sheet.
  PropertySheet(const QString& caption, QWidget* parent, int initial_page, Prompter& prompter);
  ~PropertySheet() override;

  // Adds `page` as the last tab. REQUIRES: Create() has not run; the page
  // outlives the sheet's use of it.
  void AddPage(PropertyPage* page);
  int GetPageCount() const { return static_cast<int>(pages_.size()); }
  PropertyPage* GetPage(int index) const { return pages_.at(static_cast<std::size_t>(index)); }
  int GetActiveIndex() const { return active_index_; }
  PropertyPage* GetActivePage() const;

  // Makes page `index` active (see the class comment). Returns false when
  // the active page refused to leave.
  bool SetActivePage(int index);

  // Sets the window title.
  void SetTitle(const QString& title);

  // Returns standard button kIdOk, kIdCancel, kIdHelp or kIdApplyNow.
  QPushButton* GetButton(int id) const;

  // Returns the window menu: it pops up on a right click on the sheet
  // outside its controls; a chosen item reaches OnSysCommand with its id.
  QMenu* GetSystemMenu() const { return system_menu_; }
  // Appends a separator, or an item with command `id`, to the window menu.
  void AppendSystemMenuSeparator();
  void AppendSystemMenuItem(unsigned id, const QString& text);

  // Builds the window (tabs, buttons, the initial page) and runs
  // OnInitDialog. Does nothing once the sheet is created.
  void Create();
  // Creates the sheet and runs it modally. Returns the dialog's result.
  int DoModal();

  // Does what the apply button does. Returns true when every page accepted.
  bool Apply();

  Prompter& prompter() const { return prompter_; }

  void reject() override;

 protected:
  // Runs after the window and its buttons exist, before the sheet shows.
  // The default activates the initial page and returns true.
  virtual bool OnInitDialog();
  // Handles window menu command `id`. The default does nothing.
  virtual void OnSysCommand(unsigned id);

  // Centres the sheet on its screen.
  void CenterWindow();

  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  friend class PropertyPage;
  // Forgets `page`, which is being destroyed; the sheet stops following its
  // tab strip, since it is going away with its pages.
  void DetachPage(PropertyPage* page);
  void OnTabChanged(int index);
  void UpdateApplyButton();
  void LayOut();

  Prompter& prompter_;
  std::vector<PropertyPage*> pages_;
  QTabWidget* tabs_;
  QPushButton* ok_;
  QPushButton* cancel_;
  QPushButton* apply_;
  QPushButton* help_;
  QMenu* system_menu_;
  int initial_page_;
  int active_index_ = -1;
  bool created_ = false;
  bool switching_ = false;  // the tab strip is being set by the sheet itself
};

}  // namespace vellumtide

#endif  // VELLUMTIDE_UI_FRAMEWORK_PROPERTY_SHEET_H_
