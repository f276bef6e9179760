#include "split/ui/split_settings_page.h"

#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <limits>

#include "base/path_rules.h"
#include "resources/dialog_templates.h"
#include "resources/resource_ids.h"
#include "ui_framework/dialog_builder.h"
#include "ui_framework/prompter.h"
#include "ui_framework/path_text.h"

namespace vellumtide {
namespace {

constexpr char kMsgNotDigits[] = "含有非数字字符!";
constexpr char kMsgLinesRange[] = "请输入大于1的数字!";
constexpr char kMsgCountRange[] = "请输入1到100之间的数字!";
constexpr char kMsgErrorFile[] = "error file!";
constexpr char kMsgSplitComplete[] = "切分完成!";
constexpr char kMsgSizeRange[] = "请输入1到1024之间的数字!";
constexpr char kBrowseFilter[] = "All Files (*)";

constexpr int kSizeLimit = 4;
constexpr int kLinesLimit = 6;
constexpr int kCountLimit = 3;
constexpr int kDefaultKbPerPart = 1000;
// The validators test this many leading characters for digits.
constexpr int kCheckedChars = 4;

// Each mode's value and off flag in the settings, its range and the message
// for a value outside it.
struct ModeSpec {
  std::int32_t SplitSettings::*value;
  bool SplitSettings::*off;
  std::int32_t low;
  std::int32_t high;  // 0: no upper bound
  const char* range_message;
};
constexpr ModeSpec kModeSpecs[] = {
    {&SplitSettings::kb_per_part, &SplitSettings::size_off, 1, 1024, kMsgSizeRange},
    {&SplitSettings::lines_per_part, &SplitSettings::lines_off, 1, 0, kMsgLinesRange},
    {&SplitSettings::file_count, &SplitSettings::count_off, 1, 100, kMsgCountRange},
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

// Returns the message for a split that stopped: the refusal, or the part
// that failed and why.
std::string StopMessage(const SplitReport& report) {
  if (report.outcome == SplitOutcome::kPartFailed) {
    const char* what = report.failed_creating ? "无法创建分割文件: " : "写入分割文件失败: ";
    return what + report.failure.message();
  }
  if (report.outcome == SplitOutcome::kRefusedSize) return kMsgSizeRange;
  const bool lines = report.outcome == SplitOutcome::kRefusedLines;
  return (lines ? "理论可分行数为" : "文件数目不能少于") + std::to_string(report.limit) + (lines ? "!" : "个!");
}

// Returns the question asked before files no split wrote are overwritten.
QString TakenQuestion(const SplitReport& report) {
  QString text = QStringLiteral("下列文件不是此前切分生成的，切分将覆盖它们：\n");
  for (const std::string& path : report.taken) text += PathFromBytes(path) + QLatin1Char('\n');
  return text + QStringLiteral("是否覆盖？");
}

}  // namespace

CPFileOpen::CPFileOpen() : PropertyPage(SplitSettingsTemplate()) {
  SetTabIcon(LoadIconResource(kIconSplitTab));
}

CPFileOpen::~CPFileOpen() = default;

bool CPFileOpen::OnInitDialog() {
  path_edit_ = Item<QLineEdit>(kIdcPath);
  modes_[kSize] = {Item<QCheckBox>(kIdcSizeCheck), Item<QLineEdit>(kIdcSizeEdit)};
  modes_[kLines] = {Item<QCheckBox>(kIdcLinesCheck), Item<QLineEdit>(kIdcLinesEdit)};
  modes_[kCount] = {Item<QCheckBox>(kIdcCountCheck), Item<QLineEdit>(kIdcCountEdit)};
  PropertyPage::OnInitDialog();

  modes_[kSize].edit->setMaxLength(kSizeLimit);
  modes_[kCount].edit->setMaxLength(kCountLimit);
  modes_[kLines].edit->setMaxLength(kLinesLimit);

  SetModeOn(kSize, true);
  modes_[kSize].edit->setText(QString::number(kDefaultKbPerPart));
  settings_.kb_per_part = kDefaultKbPerPart;
  SetModeOn(kLines, false);
  SetModeOn(kCount, false);

  connect(Item<QPushButton>(kIdcBrowse), &QPushButton::clicked, this, [this] { OnBrowse(); });
  connect(modes_[kSize].box, &QCheckBox::clicked, this, [this] { OnSizeCheck(); });
  connect(modes_[kLines].box, &QCheckBox::clicked, this, [this] { OnLinesCheck(); });
  connect(modes_[kCount].box, &QCheckBox::clicked, this, [this] { OnCountCheck(); });
  for (const ModeControls& mode : modes_) mode.edit->installEventFilter(this);
  return true;
}

bool CPFileOpen::OnApply() {
  SplitReport report = SplitEngine::Split(doc_, settings_);
  if (report.outcome == SplitOutcome::kRefusedTaken) {
    // "否" keeps every file and cuts nothing; "是" gives the files up.
    if (!prompter().AskYesNo(this, TakenQuestion(report))) {
      SetModified(true);
      return false;
    }
    SplitSettings take_over = settings_;
    take_over.take_over = true;
    report = SplitEngine::Split(doc_, take_over);
  }
  // Every completed run tells the sheet, then the user, in order.
  for (std::int32_t run = 0; run < report.completed_runs; ++run) {
    part_count_ = static_cast<std::int32_t>(report.parts.size());
    emit SplitFinishedRelay();
    Show(kMsgSplitComplete);
  }
  if (!report.ok()) {
    Show(StopMessage(report));
    SetModified(true);
    return false;
  }
  return PropertyPage::OnApply();
}

void CPFileOpen::OnCancel() { PropertyPage::OnCancel(); }

void CPFileOpen::OnBrowse() {
  const std::optional<QString> chosen = prompter().OpenFile(this, {QString::fromUtf8(kBrowseFilter)});
  if (!chosen.has_value()) return;
  const std::string path = PathToBytes(*chosen);
  browse_folder_ = std::string(FolderOf(path));
  const Status loaded = doc_.Load(path, PathToBytes(QFileInfo(*chosen).fileName()));
  // The new path shows whatever the outcome.
  UpdateData(false);
  if (!loaded.ok()) {
    // The document now mixes the new path with the old text: no split may
    // run until a document loads again.
    SetModified(false);
    Show(kMsgErrorFile);
    return;
  }
  emit SourceLoadedRelay();
  SetModified(true);
}

void CPFileOpen::OnSizeCheck() { OnModeCheck(kSize); }
void CPFileOpen::OnLinesCheck() { OnModeCheck(kLines); }
void CPFileOpen::OnCountCheck() { OnModeCheck(kCount); }

void CPFileOpen::OnKillFocusSize() { Validate(kSize); }
void CPFileOpen::OnKillFocusLines() { Validate(kLines); }
void CPFileOpen::OnKillFocusCount() { Validate(kCount); }

bool CPFileOpen::DoDataExchange(bool save) {
  if (path_edit_ == nullptr) return true;
  if (!save) {
    shown_path_ = PathFromBytes(doc_.path());
    path_edit_->setText(shown_path_);
    return true;
  }
  const QString text = path_edit_->text();
  // An untouched edit keeps the path's bytes exactly as they were chosen.
  if (text == shown_path_) return true;
  std::string typed = PathToBytes(text);
  if (!typed.empty() && typed.front() != '/') typed = browse_folder_ + typed;
  if (typed.empty()) typed = browse_folder_;
  doc_.set_path(std::move(typed));
  shown_path_ = text;
  return true;
}

bool CPFileOpen::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusOut) {
    // Leaving the window (a message box, another program) is no edit's end.
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
      if (watched == modes_[kSize].edit) OnKillFocusSize();
      if (watched == modes_[kLines].edit) OnKillFocusLines();
      if (watched == modes_[kCount].edit) OnKillFocusCount();
    }
  }
  return PropertyPage::eventFilter(watched, event);
}

void CPFileOpen::OnModeCheck(Mode mode) {
  if (!modes_[mode].box->isChecked()) {
    SetModeOn(mode, false);
    return;
  }
  SetModeOn(mode, true);
  for (Mode other : {kSize, kLines, kCount}) {
    if (other != mode) SetModeOn(other, false);
  }
}

void CPFileOpen::SetModeOn(Mode mode, bool on) {
  modes_[mode].box->setChecked(on);
  SetEditReadOnly(modes_[mode].edit, !on);
  ModeOff(mode) = !on;
}

void CPFileOpen::Validate(Mode mode) {
  if (ModeOff(mode)) return;
  const QString text = modes_[mode].edit->text();
  for (QChar c : TrimBlanks(text.left(kCheckedChars))) {
    if (!IsDigit(c)) {
      Show(kMsgNotDigits);
      return;
    }
  }
  const std::int32_t value = ReadUnsigned(text);
  ModeValue(mode) = value;
  const ModeSpec& mode_info = kModeSpecs[mode];
  if (value < mode_info.low || (mode_info.high > 0 && value > mode_info.high)) Show(mode_info.range_message);
}

bool& CPFileOpen::ModeOff(Mode mode) { return settings_.*kModeSpecs[mode].off; }

std::int32_t& CPFileOpen::ModeValue(Mode mode) { return settings_.*kModeSpecs[mode].value; }

void CPFileOpen::Show(const std::string& text) {
  prompter().ShowMessage(this, QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

}  // namespace vellumtide
