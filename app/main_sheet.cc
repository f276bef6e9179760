#include "app/main_sheet.h"

#include <QKeySequence>
#include <QPushButton>
#include <QShortcut>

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

}  // namespace

CMyPropertySheet::CMyPropertySheet(QWidget* parent, Prompter& prompter)
    : PropertySheet(QString::fromUtf8(kInitialCaption), parent, 0, prompter) {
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

}  // namespace vellumtide
