#include "gui/split_page.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <limits>

#include "base/path_rules.h"
#include "gui/control_ids.h"
#include "gui/layouts.h"
#include "gui/messages.h"
#include "gui/path_text.h"
#include "gui/prompter.h"
#include "gui/workspace.h"

namespace vellumtide {
namespace {

constexpr int kDefaultKbPerPart = 1000;
// The checks test this many leading characters for digits.
constexpr int kCheckedChars = 4;

// Each mode's value and off flag in the settings, its edit's text limit,
// its range and the message for a value outside it.
struct ModeRule {
  std::int32_t SplitSettings::*value;
  bool SplitSettings::*off;
  int max_length;
  std::int32_t low;
  std::int32_t high;  // 0: no upper bound
  const char* range_message;
};
constexpr ModeRule kModeRules[] = {
    {&SplitSettings::kb_per_part, &SplitSettings::size_off, 4, 1, 1024, kMsgSizeRange},
    {&SplitSettings::lines_per_part, &SplitSettings::lines_off, 6, 1, 0, kMsgLinesRange},
    {&SplitSettings::file_count, &SplitSettings::count_off, 3, 1, 100, kMsgCountRange},
};

bool IsBlank(QChar c) {
  return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\v' || c == u'\f';
}

QString TrimBlanks(const QString& text) {
  qsizetype begin = 0;
  qsizetype end = text.size();
  while (begin < end && IsBlank(text[begin])) ++begin;
  while (end > begin && IsBlank(text[end - 1])) --end;
  return text.mid(begin, end - begin);
}

bool IsDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// Reads `text` as an unsigned decimal number: leading blanks are skipped, the
// digits up to the first other character count, no digits give 0. A number
// too large for the value saturates.
std::int32_t ReadUnsigned(const QString& text) {
  qsizetype i = 0;
  while (i < text.size() && IsBlank(text[i])) ++i;
  std::int64_t value = 0;
  for (; i < text.size() && IsDigit(text[i]); ++i) {
    value = std::min<std::int64_t>(value * 10 + (text[i].unicode() - u'0'),
                                   std::numeric_limits<std::int32_t>::max());
  }
  return static_cast<std::int32_t>(value);
}

// Makes `edit` read-only or writable; a read-only edit shows the window
// colour behind its text, as a disabled field would, and the Tab key passes
// it over (a click still selects its text).
void SetEditReadOnly(QLineEdit* edit, bool read_only) {
  edit->setReadOnly(read_only);
  edit->setFocusPolicy(read_only ? Qt::ClickFocus : Qt::StrongFocus);
  QPalette palette = QApplication::palette(edit);
  if (read_only) palette.setColor(QPalette::Base, palette.color(QPalette::Window));
  edit->setPalette(palette);
}

}  // namespace

SplitPage::SplitPage(Workspace& workspace, Prompter& prompter)
    : Page(SplitPageLayout(), LoadIcon(kIconSplitTab)), workspace_(workspace), prompter_(prompter) {
  LayOut({{kIdcPath, path_edit_},
          {kIdcBrowse, browse_},
          {kIdcSizeCheck, modes_[kSize].box},
          {kIdcSizeEdit, modes_[kSize].edit},
          {kIdcLinesCheck, modes_[kLines].box},
          {kIdcLinesEdit, modes_[kLines].edit},
          {kIdcCountCheck, modes_[kCount].box},
          {kIdcCountEdit, modes_[kCount].edit}});

  for (Mode mode : {kSize, kLines, kCount}) {
    modes_[mode].edit->setMaxLength(kModeRules[mode].max_length);
    modes_[mode].edit->installEventFilter(this);
    connect(modes_[mode].box, &QCheckBox::clicked, this, [this, mode] { OnModeClicked(mode); });
    connect(modes_[mode].edit, &QLineEdit::returnPressed, this, [this, mode] { OnEnter(mode); });
    connect(modes_[mode].edit, &QLineEdit::textChanged, this, [this] { checked_on_enter_.reset(); });
  }
  SetModeOn(kSize, true);
  modes_[kSize].edit->setText(QString::number(kDefaultKbPerPart));
  settings_.kb_per_part = kDefaultKbPerPart;
  SetModeOn(kLines, false);
  SetModeOn(kCount, false);

  connect(browse_, &QPushButton::clicked, this, &SplitPage::Browse);
}

SplitPage::~SplitPage() = default;

void SplitPage::Browse() {
  // Any file may hold a novel; text files are a choice away.
  ChooseAndOpen(prompter_, {QString::fromUtf8(kFilterAll), QString::fromUtf8(kFilterText)});
}

void SplitPage::OpenFile(const QString& path) {
  const std::string bytes = PathToBytes(path);
  chosen_folder_ = std::string(FolderOf(bytes));
  // A novel in another encoding is decoded as it loads, which takes a while
  // for a large one.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const Status status = workspace_.Open(bytes, PathToBytes(QFileInfo(path).fileName()));
  QApplication::restoreOverrideCursor();
  // The new path shows whatever came of the load.
  ShowPath(bytes);
  if (!status.ok()) {
    // The document did not load: no cut may run until one does.
    SetReady(false);
    Show(QString::fromUtf8(kMsgErrorFile));
    return;
  }
  SetReady(true);
}

void SplitPage::Cut() {
  if (!ready_) return;
  TakeTypedPath();
  SplitReport report = workspace_.Cut(settings_);
  if (report.outcome == SplitOutcome::kRefusedTaken) {
    // "否" keeps every file and cuts nothing; "是" gives the files up.
    if (!prompter_.AskYesNo(this, TakenQuestion(report))) {
      SetReady(true);
      return;
    }
    SplitSettings take_over = settings_;
    take_over.take_over = true;
    report = workspace_.Cut(take_over);
  }
  for (const QString& message : CutMessages(report)) Show(message);
  // A refused cut may be tried again at once; one that was carried out, as
  // far as it went, waits for the next load.
  SetReady(report.refused());
}

bool SplitPage::MayLeave() {
  TakeTypedPath();
  return true;
}

void SplitPage::TakeTypedPath() {
  const QString text = path_edit_->text();
  // An untouched edit keeps the path's bytes exactly as they were chosen.
  if (text == shown_path_) return;
  std::string typed = PathToBytes(text);
  if (typed.empty()) {
    typed = chosen_folder_;
  } else if (typed.front() != '/') {
    typed = chosen_folder_ + typed;
  }
  workspace_.SetPartsPath(std::move(typed));
  shown_path_ = text;
}

bool SplitPage::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusOut) {
    // Leaving the window (a message box, another program) is no edit's end.
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
      for (Mode mode : {kSize, kLines, kCount}) {
        if (watched != modes_[mode].edit) continue;
        if (checked_on_enter_ == mode) {
          checked_on_enter_.reset();
        } else {
          CheckValue(mode);
        }
      }
    }
  }
  return Page::eventFilter(watched, event);
}

void SplitPage::OnEnter(Mode mode) {
  if (!ready_) return;
  // The field is checked as leaving it checks it, before the cut; leaving
  // it afterwards, unchanged, does not check it again.
  CheckValue(mode);
  checked_on_enter_ = mode;
  emit CutRequested();
}

void SplitPage::OnModeClicked(Mode mode) {
  if (!modes_[mode].box->isChecked()) {
    SetModeOn(mode, false);
    return;
  }
  SetModeOn(mode, true);
  for (Mode other : {kSize, kLines, kCount}) {
    if (other != mode) SetModeOn(other, false);
  }
}

void SplitPage::SetModeOn(Mode mode, bool on) {
  modes_[mode].box->setChecked(on);
  SetEditReadOnly(modes_[mode].edit, !on);
  settings_.*kModeRules[mode].off = !on;
}

void SplitPage::CheckValue(Mode mode) {
  const ModeRule& rule = kModeRules[mode];
  if (settings_.*rule.off) return;
  const QString text = modes_[mode].edit->text();
  for (QChar c : TrimBlanks(text.left(kCheckedChars))) {
    if (!IsDigit(c)) {
      Show(QString::fromUtf8(kMsgNotDigits));
      return;
    }
  }
  const std::int32_t value = ReadUnsigned(text);
  settings_.*rule.value = value;
  if (value < rule.low || (rule.high > 0 && value > rule.high)) Show(QString::fromUtf8(rule.range_message));
}

void SplitPage::SetReady(bool ready) {
  ready_ = ready;
  emit ReadyChanged(ready);
}

void SplitPage::ShowPath(const std::string& path) {
  shown_path_ = PathFromBytes(path);
  path_edit_->setText(shown_path_);
}

void SplitPage::Show(const QString& text) { prompter_.ShowMessage(this, text); }

}  // namespace vellumtide
