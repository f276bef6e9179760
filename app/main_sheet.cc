#include "app/main_sheet.h"

#include <QDropEvent>
#include <QFileInfo>
#include <QKeySequence>
#include <QMimeData>
#include <QPushButton>
#include <QShortcut>
#include <QUrl>
#include <QWindow>
#include <optional>

#include "app/about_dialog.h"
#include "resources/resource_ids.h"
#include "ui_framework/dialog_builder.h"
#include "ui_framework/prompter.h"

namespace vellumtide {
namespace {

// The sheet's caption until OnInitDialog sets the real title.
constexpr char kInitialCaption[] = "Property Sheet";
constexpr char kTitle[] = "电子书切割器";
constexpr char kApplyText[] = "切割文档";
constexpr char kCancelText[] = "退出";
constexpr char kAboutItem[] = "About Vellumtide...";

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

// Passes everything on to the sheet's prompter, except that the open-file
// dialog after Answer() is answered with the dropped file instead of shown.
class CMyPropertySheet::DropPrompter : public Prompter {
 public:
  explicit DropPrompter(Prompter& prompter) : prompter_(prompter) {}

  // The next open-file dialog, if any before Clear(), chooses `path`.
  void Answer(const QString& path) { answer_ = path; }
  void Clear() { answer_.reset(); }

  void ShowMessage(QWidget* owner, const QString& text) override { prompter_.ShowMessage(owner, text); }
  bool AskYesNo(QWidget* owner, const QString& text) override { return prompter_.AskYesNo(owner, text); }
  std::optional<QString> OpenFile(QWidget* owner, const OpenFileRequest& request) override {
    if (!answer_.has_value()) return prompter_.OpenFile(owner, request);
    std::optional<QString> chosen = std::move(answer_);
    answer_.reset();
    return chosen;
  }
  int RunModal(QDialog& dialog) override { return prompter_.RunModal(dialog); }
  QAction* PopupMenu(QMenu& menu, const QPoint& global_pos) override {
    return prompter_.PopupMenu(menu, global_pos);
  }

 private:
  Prompter& prompter_;
  std::optional<QString> answer_;
};

CMyPropertySheet::CMyPropertySheet(QWidget* parent, Prompter& prompter)
    : CMyPropertySheet(parent, std::make_unique<DropPrompter>(prompter)) {}

CMyPropertySheet::CMyPropertySheet(QWidget* parent, std::unique_ptr<DropPrompter> prompter)
    : PropertySheet(QString::fromUtf8(kInitialCaption), parent, 0, *prompter),
      drop_prompter_(std::move(prompter)) {
  setAcceptDrops(true);
  AddPage(&open_page_);
  AddPage(&list_page_);
  AddPage(&info_page_);
  connect(&open_page_, &CPFileOpen::SourceLoadedRelay, this, &CMyPropertySheet::OnSourceLoaded,
          Qt::DirectConnection);
  connect(&open_page_, &CPFileOpen::SplitFinishedRelay, this, &CMyPropertySheet::OnSplitFinished,
          Qt::DirectConnection);
  auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
  connect(help, &QShortcut::activated, this, [this] { OnSysCommand(kIdmAboutBox); });
}

CMyPropertySheet::~CMyPropertySheet() = default;

void CMyPropertySheet::OnSourceLoaded() {
  info_page_.set_size_kb(open_page_.size_kb());
  info_page_.set_line_count(open_page_.line_count());
  info_page_.set_min_parts(open_page_.min_parts());
  info_page_.set_path(open_page_.path());
  info_page_.set_file_name(open_page_.file_name());
}

void CMyPropertySheet::OnSplitFinished() {
  list_page_.SetSourcePath(open_page_.path());
  list_page_.SetPartCount(open_page_.part_count());
}

bool CMyPropertySheet::TakesDroppedFiles() const {
  const PropertyPage* page = GetActivePage();
  return page == &open_page_ || page == &list_page_;
}

bool CMyPropertySheet::OpenDroppedFile(const QString& path) {
  PropertyPage* page = GetActivePage();
  if (page != &open_page_ && page != &list_page_) return false;
  drop_prompter_->Answer(path);
  if (page == &open_page_) {
    open_page_.OnBrowse();
  } else {
    list_page_.OnNewFile();
  }
  drop_prompter_->Clear();
  return true;
}

bool CMyPropertySheet::OnInitDialog() {
  const bool result = PropertySheet::OnInitDialog();
  setWindowIcon(LoadIconResource(kIconWindow));
  SetTitle(QString::fromUtf8(kTitle));
  GetButton(kIdApplyNow)->setText(QString::fromUtf8(kApplyText));
  QPushButton* cancel = GetButton(kIdCancel);
  cancel->setText(QString::fromUtf8(kCancelText));
  GetButton(kIdOk)->hide();
  GetButton(kIdHelp)->hide();
  // "退出" takes the place of the hidden help button, right of "切割文档".
  cancel->move(GetButton(kIdHelp)->pos());
  CenterWindow();
  AppendSystemMenuSeparator();
  AppendSystemMenuItem(kIdmAboutBox, QString::fromUtf8(kAboutItem));
  return result;
}

void CMyPropertySheet::OnSysCommand(unsigned id) {
  if ((id & 0xFFF0) == kIdmAboutBox) {
    CAboutDlg about(this);
    about.DoModal(prompter());
  }
  PropertySheet::OnSysCommand(id);
}

void CMyPropertySheet::showEvent(QShowEvent* event) {
  PropertySheet::showEvent(event);
  // Installing twice keeps one filter.
  if (windowHandle() != nullptr) windowHandle()->installEventFilter(this);
}

// File drops are taken at the window, so that no control under the pointer
// (an edit would insert the file's address as text) sees them. Other drags
// go on to the controls.
bool CMyPropertySheet::eventFilter(QObject* watched, QEvent* event) {
  if (watched != windowHandle()) return PropertySheet::eventFilter(watched, event);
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
      // The file manager waits for the drop to end: the page's command, with
      // its message boxes, runs once it has.
      QMetaObject::invokeMethod(this, [this, file = *path] { OpenDroppedFile(file); }, Qt::QueuedConnection);
      return true;
    }
    default:
      break;
  }
  return PropertySheet::eventFilter(watched, event);
}

}  // namespace vellumtide
