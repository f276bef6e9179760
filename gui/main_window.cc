#include "gui/main_window.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QKeySequence>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QTabBar>
#include <QUrl>
#include <QWindow>
#include <optional>
#include <utility>

#include "gui/about_dialog.h"
#include "gui/book_page.h"
#include "gui/control_ids.h"
#include "gui/generator_page.h"
#include "gui/info_page.h"
#include "gui/messages.h"
#include "gui/page.h"
#include "gui/prompter.h"
#include "gui/split_page.h"

namespace vellumtide {
namespace {

constexpr char kCutText[] = "切割文档(&C)";
constexpr char kExitText[] = "退出(&X)";
constexpr char kAboutItem[] = "关于 Vellumtide(&A)...";

// Window metrics in the window's own dialog units.
constexpr int kMarginDu = 7;
constexpr int kButtonWidthDu = 50;
constexpr int kButtonHeightDu = 14;
constexpr int kButtonGapDu = 4;

QPushButton* NewButton(const char* name, const char* text, QWidget* parent) {
  auto* button = new QPushButton(QString::fromUtf8(text), parent);
  button->setObjectName(QString::fromLatin1(name));
  // Enter never presses these two.
  button->setAutoDefault(false);
  return button;
}

// Returns the path of the one local file that `mime` carries, or nothing
// when it carries no file, several, a folder or a remote address.
std::optional<QString> DroppedFile(const QMimeData* mime) {
  if (mime == nullptr || !mime->hasUrls()) return std::nullopt;
  const QList<QUrl> urls = mime->urls();
  if (urls.size() != 1 || !urls.front().isLocalFile()) return std::nullopt;
  const QString path = urls.front().toLocalFile();
  if (!QFileInfo(path).isFile()) return std::nullopt;
  return path;
}

}  // namespace

MainWindow::MainWindow(Prompter& prompter, QWidget* parent)
    : QDialog(parent),
      prompter_(prompter),
      tabs_(new PageTabs(this)),
      split_page_(new SplitPage(workspace_, prompter)),
      generator_page_(new GeneratorPage(workspace_, prompter)),
      info_page_(new InfoPage(workspace_)),
      book_page_(new BookPage(prompter)),
      cut_(NewButton("cut", kCutText, this)),
      exit_(NewButton("exit", kExitText, this)) {
  setWindowTitle(QString::fromUtf8(kAppTitle));
  setWindowIcon(LoadIcon(kIconWindow));
  setAcceptDrops(true);
  tabs_->setObjectName(QStringLiteral("tabs"));
  tabs_->AddPage(split_page_);
  tabs_->AddPage(generator_page_);
  tabs_->AddPage(info_page_);
  tabs_->AddPage(book_page_);

  cut_->setEnabled(split_page_->ready());
  connect(split_page_, &SplitPage::ReadyChanged, cut_, &QPushButton::setEnabled);
  connect(cut_, &QPushButton::clicked, this, &MainWindow::Cut);
  connect(split_page_, &SplitPage::CutRequested, this, [this] {
    if (cut_->isEnabled()) cut_->click();
  });
  connect(exit_, &QPushButton::clicked, this, &QDialog::reject);
  auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
  connect(help, &QShortcut::activated, this, &MainWindow::ShowAbout);
  // The next or the previous page from anywhere in the window, the window's
  // own buttons included (the tab strip alone takes these keys only while
  // the focus is on a page).
  for (const auto& [keys, step] : {std::pair{QKeySequence(Qt::CTRL | Qt::Key_Tab), 1},
                                   std::pair{QKeySequence(Qt::CTRL | Qt::Key_PageDown), 1},
                                   std::pair{QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), -1},
                                   std::pair{QKeySequence(Qt::CTRL | Qt::Key_PageUp), -1}}) {
    auto* shortcut = new QShortcut(keys, this);
    connect(shortcut, &QShortcut::activated, tabs_, [this, step = step] { tabs_->ShowNeighbour(step); });
  }

  LayOut();
  if (const QScreen* screen = this->screen()) {
    move(screen->availableGeometry().center() - QPoint(width() / 2, height() / 2));
  }
  // Tab goes through the page showing, then "切割文档" and "退出", and from
  // there round to the tab strip, since nothing else takes the Tab key.
  QWidget::setTabOrder(tabs_->ChainTabOrder(), cut_);
  QWidget::setTabOrder(cut_, exit_);
  split_page_->FocusFirstField();
}

MainWindow::~MainWindow() {
  // The pages go first, while the workspace they refer to is still there.
  delete tabs_;
}

void MainWindow::Cut() {
  if (!tabs_->MayLeaveCurrent()) return;
  split_page_->Cut();
}

void MainWindow::ShowAbout() {
  AboutDialog about(this);
  prompter_.RunModal(about);
}

void MainWindow::contextMenuEvent(QContextMenuEvent* event) {
  QMenu menu(this);
  QAction* about = menu.addAction(QString::fromUtf8(kAboutItem));
  if (prompter_.PopupMenu(menu, event->globalPos()) == about) ShowAbout();
}

void MainWindow::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The focus is marked as the keyboard marks it from the start, not only
  // after the first Tab; showing the window clears the mark.
  setAttribute(Qt::WA_KeyboardFocusChange);
  // Installing twice keeps one filter.
  if (windowHandle() != nullptr) windowHandle()->installEventFilter(this);
}

// File drops are taken at the window, so that no control under the pointer
// (an edit would insert the file's address as text) sees them. Other drags
// go on to the controls.
bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched != windowHandle()) return QDialog::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
      auto* drag = static_cast<QDragMoveEvent*>(event);
      if (!TakesDroppedFiles() || !DroppedFile(drag->mimeData()).has_value()) break;
      drag->acceptProposedAction();
      return true;
    }
    case QEvent::Drop: {
      auto* drop = static_cast<QDropEvent*>(event);
      const std::optional<QString> path = DroppedFile(drop->mimeData());
      if (!TakesDroppedFiles() || !path.has_value()) break;
      drop->acceptProposedAction();
      // The file manager waits for the drop to end: the page opens the file,
      // with its message boxes, once it has.
      QMetaObject::invokeMethod(
          this,
          [this, file = *path] {
            if (TakesDroppedFiles()) tabs_->current_page()->Open(file);
          },
          Qt::QueuedConnection);
      return true;
    }
    default:
      break;
  }
  return QDialog::eventFilter(watched, event);
}

// The tab strip fills the top; "切割文档" and "退出" sit in a row below it at
// the right.
void MainWindow::LayOut() {
  const DialogUnits units(font());
  const QSize margin = units.ToPixels(kMarginDu, kMarginDu);
  const QSize tab_size = tabs_->sizeHint();
  tabs_->setGeometry(margin.width(), margin.height(), tab_size.width(), tab_size.height());

  const QSize button =
      units.ToPixels(kButtonWidthDu, kButtonHeightDu).expandedTo(cut_->sizeHint()).expandedTo(exit_->sizeHint());
  const int gap = units.ToPixels(kButtonGapDu, 0).width();
  const int row_top = 2 * margin.height() + tab_size.height();
  const int exit_left = margin.width() + tab_size.width() - button.width();
  exit_->setGeometry(exit_left, row_top, button.width(), button.height());
  cut_->setGeometry(exit_left - gap - button.width(), row_top, button.width(), button.height());
  setFixedSize(2 * margin.width() + tab_size.width(), row_top + button.height() + margin.height());
}

bool MainWindow::TakesDroppedFiles() const {
  const Page* page = tabs_->current_page();
  return page != nullptr && page->OpensFiles();
}

int RunMainWindow(Prompter& prompter) {
  MainWindow window(prompter);
  window.exec();
  return 0;
}

}  // namespace vellumtide
