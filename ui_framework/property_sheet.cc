/*
 * Runs a tabbed dialog of property pages with OK, cancel, apply and help buttons. Pages join
 * through AddPage. Create lays the dialog out and activates the initial page. Every change of page
 * goes through SetActivePage: the leaving page may refuse through OnKillActive, and the entering
 * page builds its controls on first activation. switching_ makes OnTabChanged ignore tab changes
 * that the sheet makes itself. Apply and OK run each created page's OnApply, and cancel runs
 * OnCancel.
 */
#include "ui_framework/property_sheet.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <algorithm>

#include "ui_framework/dialog_builder.h"
#include "ui_framework/prompter.h"
#include "ui_framework/property_page.h"

namespace vellumtide {
namespace {

// Sheet metrics in the sheet's own dialog units.
constexpr int kMarginDu = 7;
constexpr int kButtonWidthDu = 50;
constexpr int kButtonHeightDu = 14;
constexpr int kButtonGapDu = 4;

// Buttons are named by their id. Without auto-default, a button holding the focus does not take
// Enter away from OK.
QPushButton* NewButton(int id, const QString& text, QWidget* parent) {
  auto* button = new QPushButton(text, parent);
  button->setObjectName(ControlName(id));
  button->setAutoDefault(false);
  return button;
}

}  // namespace

PropertySheet::PropertySheet(const QString& caption, QWidget* parent, int initial_page,
                             Prompter& prompter)
    : QDialog(parent), prompter_(prompter), initial_page_(initial_page) {
  setWindowTitle(caption);
  tabs_ = new QTabWidget(this);
  tabs_->setObjectName(QStringLiteral("tabs"));
  ok_ = NewButton(kIdOk, QStringLiteral("确定"), this);
  cancel_ = NewButton(kIdCancel, QStringLiteral("取消"), this);
  apply_ = NewButton(kIdApplyNow, QStringLiteral("应用(&A)"), this);
  help_ = NewButton(kIdHelp, QStringLiteral("帮助"), this);
  // Enter presses OK while it shows; a hidden OK leaves Enter to the page.
  ok_->setDefault(true);
  apply_->setEnabled(false);
  system_menu_ = new QMenu(this);
  system_menu_->setObjectName(QStringLiteral("systemMenu"));

  connect(tabs_, &QTabWidget::currentChanged, this, &PropertySheet::OnTabChanged);
  connect(apply_, &QPushButton::clicked, this, [this] { Apply(); });
  connect(cancel_, &QPushButton::clicked, this, [this] { reject(); });
  // OK closes the dialog only when every page accepted the apply.
  connect(ok_, &QPushButton::clicked, this, [this] {
    if (Apply()) accept();
  });
}

PropertySheet::~PropertySheet() {
  // Pages that outlive this point (children of the tab strip) must not call
  // back into the sheet.
  disconnect(tabs_, nullptr, this, nullptr);
  for (PropertyPage* page : pages_) page->sheet_ = nullptr;
}

void PropertySheet::AddPage(PropertyPage* page) {
  page->sheet_ = this;
  pages_.push_back(page);
  // Adding the first tab makes it current and emits currentChanged; switching_ keeps OnTabChanged
  // from acting on that signal.
  switching_ = true;
  tabs_->addTab(page, page->tab_icon(), page->caption());
  switching_ = false;
  connect(page, &PropertyPage::ModifiedChanged, this, &PropertySheet::UpdateApplyButton);
}

PropertyPage* PropertySheet::GetActivePage() const {
  // An active_index_ of -1 means that no page is active.
  return active_index_ < 0 ? nullptr : pages_[static_cast<std::size_t>(active_index_)];
}

bool PropertySheet::SetActivePage(int index) {
  if (index < 0 || index >= GetPageCount()) return false;
  if (index == active_index_) return true;
  auto show_tab = [this](int i) {
    switching_ = true;
    tabs_->setCurrentIndex(i);
    switching_ = false;
  };
  PropertyPage* leaving = GetActivePage();
  // A refusing page stays active. The tab strip may already show the clicked tab, so it is set
  // back to the old index.
  if (leaving != nullptr && !leaving->OnKillActive()) {
    show_tab(active_index_);
    return false;
  }
  PropertyPage* page = pages_[static_cast<std::size_t>(index)];
  // Controls are built only on a page's first activation; Create does nothing after that.
  page->Create();
  // The index is recorded before OnSetActive runs, so that hook already sees this page as the
  // active one.
  active_index_ = index;
  show_tab(index);
  page->OnSetActive();
  return true;
}

void PropertySheet::SetTitle(const QString& title) { setWindowTitle(title); }

QPushButton* PropertySheet::GetButton(int id) const {
  switch (id) {
    case kIdOk:
      return ok_;
    case kIdCancel:
      return cancel_;
    case kIdHelp:
      return help_;
    case kIdApplyNow:
      return apply_;
    default:
      return nullptr;
  }
}

void PropertySheet::AppendSystemMenuSeparator() { system_menu_->addSeparator(); }

void PropertySheet::AppendSystemMenuItem(unsigned id, const QString& text) {
  QAction* action = system_menu_->addAction(text);
  action->setData(id);
}

void PropertySheet::Create() {
  if (created_) return;
  created_ = true;
  LayOut();
  OnInitDialog();
}

int PropertySheet::DoModal() {
  Create();
  return exec();
}

bool PropertySheet::Apply() {
  PropertyPage* active = GetActivePage();
  // The first refusal stops the apply: later pages are not applied and every modified mark stays
  // set. Only a full success clears the marks, and the ModifiedChanged signals then disable the
  // apply button.
  if (active != nullptr && !active->OnKillActive()) return false;
  for (PropertyPage* page : pages_) {
    if (page->created() && !page->OnApply()) return false;
  }
  for (PropertyPage* page : pages_) {
    if (page->modified()) page->SetModified(false);
  }
  return true;
}

void PropertySheet::reject() {
  for (PropertyPage* page : pages_) {
    // Pages that were never shown get no OnCancel call, as they also get no OnApply call.
    if (page->created()) page->OnCancel();
  }
  QDialog::reject();
}

bool PropertySheet::OnInitDialog() {
  if (pages_.empty()) return true;
  // Out-of-range requests are clamped: with 3 pages, 5 opens page 2 and -1 opens page 0.
  SetActivePage(std::clamp(initial_page_, 0, GetPageCount() - 1));
  return true;
}

void PropertySheet::OnSysCommand(unsigned) {}

void PropertySheet::CenterWindow() {
  const QScreen* screen = this->screen();
  if (screen == nullptr) return;
  const QRect area = screen->availableGeometry();
  // Centres the dialog in the screen's available area, excluding areas such as taskbars.
  move(area.center() - QPoint(width() / 2, height() / 2));
}

void PropertySheet::contextMenuEvent(QContextMenuEvent* event) {
  // With no items appended, a right click shows no menu. Only items carrying an id reach
  // OnSysCommand.
  if (system_menu_->actions().isEmpty()) return;
  const QAction* chosen = prompter_.PopupMenu(*system_menu_, event->globalPos());
  if (chosen != nullptr && chosen->data().isValid()) OnSysCommand(chosen->data().toUInt());
}

void PropertySheet::DetachPage(PropertyPage* page) {
  // After this, tab changes no longer reach the sheet. With no page active, GetActivePage returns
  // nullptr instead of indexing into the shortened list.
  disconnect(tabs_, nullptr, this, nullptr);
  std::erase(pages_, page);
  active_index_ = -1;
}

void PropertySheet::OnTabChanged(int index) {
  if (switching_ || !created_) return;
  SetActivePage(index);
}

void PropertySheet::UpdateApplyButton() {
  // The apply button stays enabled while any page remains marked.
  apply_->setEnabled(std::any_of(pages_.begin(), pages_.end(),
                                 [](const PropertyPage* page) { return page->modified(); }));
}

// The tab strip fills the top; the buttons sit in a row below it, from right
// to left help, apply, cancel, OK.
void PropertySheet::LayOut() {
  // The tab strip takes its preferred size, which comes from the pages' template sizes. Each
  // button gets the larger of 50×14 dialog units and the largest sizeHint of the four buttons. For
  // example, with a 10 px margin, a 400 px strip, 75 px buttons and a 6 px gap, the button lefts
  // are help 335, apply 254, cancel 173 and OK 92.
  const DialogUnits units(font());
  const QSize margin = units.ToPixels(kMarginDu, kMarginDu);
  const QSize tab_size = tabs_->sizeHint();
  tabs_->setGeometry(margin.width(), margin.height(), tab_size.width(), tab_size.height());

  QSize button = units.ToPixels(kButtonWidthDu, kButtonHeightDu);
  for (const QPushButton* b : {ok_, cancel_, apply_, help_}) {
    button = button.expandedTo(b->sizeHint());
  }
  const int gap = units.ToPixels(kButtonGapDu, 0).width();
  const int row_top = 2 * margin.height() + tab_size.height();
  int left = margin.width() + tab_size.width() - button.width();
  for (QPushButton* b : {help_, apply_, cancel_, ok_}) {
    b->setGeometry(left, row_top, button.width(), button.height());
    left -= button.width() + gap;
  }
  // The dialog gets a fixed size that fits the strip and the button row, with a margin on every
  // side.
  setFixedSize(2 * margin.width() + tab_size.width(), row_top + button.height() + margin.height());
}

}  // namespace vellumtide
