/*
 * Page is the base of the tabbed pages: it holds a layout and an icon, supplies do-nothing
 * defaults for Activated, MayLeave, OpensFiles and OpenFile, and keeps the tab stops its layout
 * builds. PageTabs holds the pages, asks the page showing whether it may be left, puts the old
 * index back when it may not, and calls Activated on each page that comes to show. It also chains
 * every page's tab stops after the tab bar.
 */
#include "gui/page.h"

#include <QApplication>
#include <QTabBar>
#include <optional>
#include <utility>

#include "gui/folder_memory.h"
#include "gui/prompter.h"

namespace vellumtide {

Page::Page(const DialogLayout& layout, QIcon icon) : layout_(layout), icon_(std::move(icon)) {}

Page::~Page() = default;

QString Page::title() const { return QString::fromUtf8(layout_.caption); }

void Page::Activated() {}

bool Page::MayLeave() { return true; }

bool Page::OpensFiles() const { return false; }

void Page::Open(const QString& path) {
  // The folder is remembered before the subclass's OpenFile runs, whether or not that open
  // succeeds.
  RememberFolderOf(path);
  OpenFile(path);
}

void Page::ChooseAndOpen(Prompter& prompter, QStringList filters) {
  const std::optional<QString> chosen = prompter.OpenFile(this, {std::move(filters), LastFolder()});
  // A cancelled dialog opens nothing.
  if (chosen.has_value()) Open(*chosen);
}

void Page::OpenFile(const QString&) {}

QSize Page::sizeHint() const { return DialogPixelSize(layout_); }

void Page::FocusFirstField() {
  for (QWidget* control : tab_stops_) {
    // Disabled controls and those Tab cannot reach are skipped; when none qualifies the focus
    // stays where it was.
    if (control->isEnabled() && (control->focusPolicy() & Qt::TabFocus)) {
      control->setFocus(Qt::TabFocusReason);
      return;
    }
  }
}

// FocusFirstField and ChainTabOrder read `tab_stops_`, so they find nothing until a subclass has
// called this.
void Page::LayOut(NumberedControls numbered) { tab_stops_ = ApplyLayout(layout_, this, numbered); }

PageTabs::PageTabs(QWidget* parent) : QTabWidget(parent) {
  connect(this, &QTabWidget::currentChanged, this, &PageTabs::OnCurrentChanged);
}

PageTabs::~PageTabs() {
  // Pages going away with the strip must not be asked anything.
  disconnect(this, &QTabWidget::currentChanged, this, &PageTabs::OnCurrentChanged);
}

void PageTabs::AddPage(Page* page) { addTab(page, page->icon(), page->title()); }

Page* PageTabs::current_page() const { return qobject_cast<Page*>(currentWidget()); }

bool PageTabs::MayLeaveCurrent() {
  Page* page = current_page();
  return page == nullptr || page->MayLeave();
}

void PageTabs::ShowNeighbour(int step) {
  if (count() == 0) return;
  // The index wraps both ways: with 4 pages, index 0 and step -1 give ((-1 % 4) + 4) % 4 = 3, and
  // index 3 with step 1 gives 0.
  setCurrentIndex(((currentIndex() + step) % count() + count()) % count());
  Page* page = current_page();
  const QWidget* focus = QApplication::focusWidget();
  // The focus moves only when it is not already inside the page now showing, as when the shortcut
  // was pressed on a window button.
  if (page != nullptr && (focus == nullptr || !page->isAncestorOf(focus))) page->FocusFirstField();
}

QWidget* PageTabs::ChainTabOrder() {
  QWidget* last = tabBar();
  for (int i = 0; i < count(); ++i) {
    const auto* page = qobject_cast<const Page*>(widget(i));
    if (page == nullptr) continue;
    for (QWidget* control : page->tab_stops()) {
      QWidget::setTabOrder(last, control);
      last = control;
    }
  }
  return last;
}

void PageTabs::OnCurrentChanged(int index) {
  // `reverting_` stops the currentChanged that the setCurrentIndex below emits from asking the
  // page again.
  if (reverting_ || index == showing_) return;
  auto* leaving = qobject_cast<Page*>(widget(showing_));
  if (leaving != nullptr && !leaving->MayLeave()) {
    reverting_ = true;
    setCurrentIndex(showing_);
    reverting_ = false;
    return;
  }
  showing_ = index;
  // Activated runs only after `showing_` names the new page, so a later change asks this page
  // whether it may be left.
  if (auto* page = qobject_cast<Page*>(widget(index))) page->Activated();
}

}  // namespace vellumtide
