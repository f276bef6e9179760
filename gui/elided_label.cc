/*
 * Shows a one-line text shortened in the middle and maps any selection back to the whole text.
 * SetFullText stores the whole text, and Elide picks the longest head and tail that fit the
 * contents width, recording head_, tail_ and elided_. Resize, font and style changes rerun Elide
 * so those fields stay current. FullPosition uses the three fields to turn a position in the shown
 * text into one in the whole text, which SelectedFullText and Copy rely on.
 */
#include "gui/elided_label.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <memory>
#include <tuple>
#include <utility>

namespace vellumtide {
namespace {

constexpr QChar kEllipsis(0x2026);
constexpr char kCopyItem[] = "复制(&C)";
constexpr char kSelectAllItem[] = "全选(&A)";

// Returns how many characters to keep before and after "…" when `kept`
// characters of `text` are kept, the front half rounded up; a character
// written as two UTF-16 units is kept whole or not at all.
std::pair<qsizetype, qsizetype> SplitKept(const QString& text, qsizetype kept) {
  // Kept 5 gives head 3 and tail 2. A high surrogate ending the head or a low surrogate starting
  // the tail is dropped, so a pair is not split, and the total may fall below `kept`.
  qsizetype head = (kept + 1) / 2;
  qsizetype tail = kept - head;
  if (head > 0 && text[head - 1].isHighSurrogate()) --head;
  if (tail > 0 && text[text.size() - tail].isLowSurrogate()) --tail;
  return {head, tail};
}

QString Shortened(const QString& text, std::pair<qsizetype, qsizetype> kept) {
  return text.left(kept.first) + kEllipsis + text.right(kept.second);
}

}  // namespace

ElidedLabel::ElidedLabel(QWidget* parent) : QLabel(parent) {
  setTextFormat(Qt::PlainText);
  setWordWrap(false);
  setTextInteractionFlags(Qt::TextSelectableByMouse);
}

ElidedLabel::~ElidedLabel() = default;

void ElidedLabel::SetFullText(const QString& text) {
  full_text_ = text;
  Elide();
}

QString ElidedLabel::SelectedFullText() const {
  if (!hasSelectedText()) return QString();
  const qsizetype start = selectionStart();
  // QLabel reports only where a selection starts, so the end is derived from the selected text's
  // length.
  const qsizetype end = start + selectedText().size();
  const qsizetype full_start = FullPosition(start);
  return full_text_.mid(full_start, FullPosition(end) - full_start);
}

void ElidedLabel::Copy() const {
  QGuiApplication::clipboard()->setText(hasSelectedText() ? SelectedFullText() : full_text_);
}

QMenu* ElidedLabel::NewContextMenu() {
  auto* menu = new QMenu(this);
  QAction* copy = menu->addAction(QString::fromUtf8(kCopyItem), this, &ElidedLabel::Copy);
  copy->setShortcut(QKeySequence::Copy);
  copy->setEnabled(!full_text_.isEmpty());
  menu->addSeparator();
  QAction* select_all =
      menu->addAction(QString::fromUtf8(kSelectAllItem), this, [this] { setSelection(0, static_cast<int>(text().size())); });
  select_all->setShortcut(QKeySequence::SelectAll);
  select_all->setEnabled(!text().isEmpty());
  return menu;
}

void ElidedLabel::resizeEvent(QResizeEvent* event) {
  QLabel::resizeEvent(event);
  Elide();
}

void ElidedLabel::changeEvent(QEvent* event) {
  QLabel::changeEvent(event);
  if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) Elide();
}

void ElidedLabel::contextMenuEvent(QContextMenuEvent* event) {
  // The menu is parented to the label, but the unique_ptr deletes it as soon as exec returns.
  const std::unique_ptr<QMenu> menu(NewContextMenu());
  menu->exec(event->globalPos());
}

void ElidedLabel::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::Copy)) {
    Copy();
    return;
  }
  if (event->matches(QKeySequence::SelectAll)) {
    // Select All covers the shown text, including "…", whose position FullPosition expands on
    // copying.
    setSelection(0, static_cast<int>(text().size()));
    return;
  }
  QLabel::keyPressEvent(event);
}

void ElidedLabel::Elide() {
  const QFontMetrics metrics(font());
  const int room = contentsRect().width();
  elided_ = metrics.horizontalAdvance(full_text_) > room;
  if (!elided_) {
    head_ = full_text_.size();
    tail_ = 0;
    setText(full_text_);
    setToolTip(QString());
    return;
  }
  // The most characters around "…" that fit; "…" alone when none do.
  qsizetype fits = 0;
  qsizetype too_many = full_text_.size();
  // `fits` always names a count whose shortened text fits, with 0 meaning "…" alone. `too_many`
  // names one that does not, since the whole text did not fit. Halving the gap finds the largest
  // fitting count in about log2(size) measurements.
  while (too_many - fits > 1) {
    const qsizetype kept = fits + (too_many - fits) / 2;
    if (metrics.horizontalAdvance(Shortened(full_text_, SplitKept(full_text_, kept))) <= room) {
      fits = kept;
    } else {
      too_many = kept;
    }
  }
  std::tie(head_, tail_) = SplitKept(full_text_, fits);
  setText(Shortened(full_text_, {head_, tail_}));
  // Tooltips take text that looks like markup for markup: the text is
  // escaped, and kept on one line.
  setToolTip(QStringLiteral("<p style='white-space:pre'>%1</p>").arg(full_text_.toHtmlEscaped()));
}

qsizetype ElidedLabel::FullPosition(qsizetype shown) const {
  // Example: "abcdefghij" shown as "abc…ij" has head 3 and tail 2. Shown position 5 maps to 10 - 2
  // + 1 = 9, the 'j'. A selection ending just after "…", at 4, maps to 8, so the hidden characters
  // are included.
  if (!elided_ || shown <= head_) return shown;
  // Past "…": the same distance from the end.
  return full_text_.size() - tail_ + (shown - head_ - 1);
}

}  // namespace vellumtide
