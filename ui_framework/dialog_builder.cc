/*
 * Builds the widgets of a dialog template. DialogFont picks the template's font and DialogUnits
 * turns dialog units into pixels from that font's letter width and height. BuildControls runs in
 * three passes over the template's controls. First it creates each widget through CreateControl,
 * then sets its name, rectangle and focus policy. Then it chains the Tab order through the
 * tab-stop controls. Last it lowers group boxes and gives each label with a mnemonic a buddy.
 * Every control adds exactly one widget, so widgets[i] always belongs to tmpl.controls[i].
 */
#include "ui_framework/dialog_builder.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QTextOption>
#include <QWidget>
#include <cmath>

namespace vellumtide {
namespace {

// Both cases of the alphabet, 52 letters; DialogUnits divides their total advance by 52 to get the
// average character width.
constexpr char kAverageWidthSample[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

// A static text that wraps inside words too, so a long path without spaces
// still breaks at the right edge. text() stays exactly what was set.
class WrappingLabel : public QLabel {
 public:
  using QLabel::QLabel;

 protected:
  // Draws the text directly so the wrap mode can break inside a word as well as at spaces, keeping
  // the label's alignment and foreground colour.
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setPen(palette().color(foregroundRole()));
    QTextOption option(alignment());
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    painter.drawText(QRectF(contentsRect()), text(), option);
  }
};

// When both alignment bits are set, centre wins; with neither set, the text is left-aligned.
Qt::Alignment HorizontalAlignment(unsigned style) {
  if (style & kAlignCenter) return Qt::AlignHCenter;
  if (style & kAlignRight) return Qt::AlignRight;
  return Qt::AlignLeft;
}

// Plain-text format shows a caption containing tags exactly as written instead of reading it as
// rich text.
QWidget* CreateLabel(const ControlSpec& ctl, const QString& caption, QWidget* host) {
  QLabel* label = (ctl.style & kWordWrap) ? new WrappingLabel(host) : new QLabel(host);
  label->setTextFormat(Qt::PlainText);
  label->setText(caption);
  // Static texts start at the top of their rectangle.
  label->setAlignment(HorizontalAlignment(ctl.style) | Qt::AlignTop);
  return label;
}

QWidget* CreateListView(const ControlSpec& ctl, QWidget* host) {
  auto* list = new QListWidget(host);
  // Items run down in columns and the list scrolls sideways.
  list->setViewMode(QListView::ListMode);
  list->setFlow(QListView::TopToBottom);
  // With top-to-bottom flow, wrapping fills a column and then starts the next one; Adjust lays the
  // items out again whenever the list is resized.
  list->setWrapping(true);
  list->setResizeMode(QListView::Adjust);
  list->setWordWrap(false);
  // Items cannot be edited; kMultiSelect chooses extended selection instead of single selection.
  list->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list->setSelectionMode((ctl.style & kMultiSelect) ? QAbstractItemView::ExtendedSelection
                                                     : QAbstractItemView::SingleSelection);
  list->setFrameShadow((ctl.style & kSunken) ? QFrame::Sunken : QFrame::Plain);
  return list;
}

QWidget* CreateControl(const ControlSpec& ctl, QWidget* host) {
  // A null caption becomes an empty string, so every kind below gets a valid QString.
  const QString caption = QString::fromUtf8(ctl.caption != nullptr ? ctl.caption : "");
  switch (ctl.kind) {
    case ControlKind::kEdit: {
      auto* edit = new QLineEdit(caption, host);
      // Only kBorder gives the edit a frame; the vertical centring keeps its text in the middle of
      // a tall rectangle.
      edit->setFrame((ctl.style & kBorder) != 0);
      edit->setAlignment(HorizontalAlignment(ctl.style) | Qt::AlignVCenter);
      return edit;
    }
    case ControlKind::kPushButton: {
      auto* button = new QPushButton(caption, host);
      // Enter presses only a template's default button, never the button
      // that happens to have the focus.
      button->setAutoDefault(false);
      button->setDefault((ctl.style & kDefaultButton) != 0);
      return button;
    }
    case ControlKind::kCheckBox:
      return new QCheckBox(caption, host);
    case ControlKind::kLabel:
      return CreateLabel(ctl, caption, host);
    case ControlKind::kGroupBox:
      return new QGroupBox(caption, host);
    case ControlKind::kIcon: {
      auto* picture = new QLabel(host);
      // The caption is read as an integer resource number, so a caption that is not numeric gives
      // 0. Asking for 32×32 picks the large image when both exist, and a null icon leaves the
      // label empty.
      picture->setPixmap(LoadIconResource(caption.toInt()).pixmap(32, 32));
      picture->setAlignment(Qt::AlignLeft | Qt::AlignTop);
      return picture;
    }
    case ControlKind::kListView:
      return CreateListView(ctl, host);
  }
  return nullptr;
}

// Labels, group boxes and icons never take the keyboard focus; the other kinds do.
bool TakesFocus(ControlKind kind) {
  return kind != ControlKind::kLabel && kind != ControlKind::kGroupBox && kind != ControlKind::kIcon;
}

}  // namespace

DialogUnits::DialogUnits(const QFont& font) {
  const QFontMetricsF metrics(font);
  // For example, if the 52 letters measure 364 px, base_x_ is 7.0; base_y_ is the full line
  // height.
  base_x_ = metrics.horizontalAdvance(QString::fromLatin1(kAverageWidthSample)) / 52.0;
  base_y_ = metrics.height();
}

// With base_x_ 7, x 10 and cx 50, left is lround(17.5) = 18 and right is lround(105) = 105, giving
// width 87; a neighbour at x 60 starts at that same 105.
QRect DialogUnits::ToPixels(int x, int y, int cx, int cy) const {
  // Both edges are mapped, so neighbouring controls never overlap by rounding.
  const int left = static_cast<int>(std::lround(x * base_x_ / 4.0));
  const int top = static_cast<int>(std::lround(y * base_y_ / 8.0));
  const int right = static_cast<int>(std::lround((x + cx) * base_x_ / 4.0));
  const int bottom = static_cast<int>(std::lround((y + cy) * base_y_ / 8.0));
  return QRect(left, top, right - left, bottom - top);
}

// From the origin, left and top are 0, so each dimension is rounded only once.
QSize DialogUnits::ToPixels(int cx, int cy) const { return ToPixels(0, 0, cx, cy).size(); }

QFont DialogFont(const DialogTemplate& tmpl) {
  QFont font = QApplication::font();
  const QString family = QString::fromUtf8(tmpl.font_family);
  // For "System", or a family that is not installed, the application font's family stays.
  // Otherwise the template's family comes first and the application family follows as a fallback.
  // The point size always comes from the template.
  if (family != QLatin1String("System") && QFontDatabase::hasFamily(family)) {
    font.setFamilies({family, font.family()});
  }
  font.setPointSize(tmpl.point_size);
  return font;
}

QSize DialogPixelSize(const DialogTemplate& tmpl) {
  return DialogUnits(DialogFont(tmpl)).ToPixels(tmpl.cx, tmpl.cy);
}

QString ControlName(int id) { return QString::number(id); }

QIcon LoadIconResource(int id) {
  const QString large = QStringLiteral(":/icons/%1.png").arg(id);
  const QString small = QStringLiteral(":/icons/%1-16.png").arg(id);
  QIcon icon;
  // A missing file adds nothing, so with neither file present the icon stays null.
  if (QFile::exists(large)) icon.addFile(large, QSize(32, 32));
  if (QFile::exists(small)) icon.addFile(small, QSize(16, 16));
  return icon;
}

std::vector<QWidget*> BuildControls(const DialogTemplate& tmpl, QWidget* host) {
  // The font is set before it is measured, so the units match the font the child controls inherit.
  host->setFont(DialogFont(tmpl));
  const DialogUnits units(host->font());
  std::vector<QWidget*> widgets;
  widgets.reserve(tmpl.controls.size());
  for (const ControlSpec& ctl : tmpl.controls) {
    QWidget* widget = CreateControl(ctl, host);
    // Controls with kIdStatic stay unnamed, so looking a control up by ControlName never finds
    // them.
    if (ctl.id != kIdStatic) widget->setObjectName(ControlName(ctl.id));
    widget->setGeometry(units.ToPixels(ctl.x, ctl.y, ctl.cx, ctl.cy));
    if (!TakesFocus(ctl.kind)) {
      widget->setFocusPolicy(Qt::NoFocus);
    } else {
      // A control without kTabStop can still take the focus by a click but is skipped by Tab.
      widget->setFocusPolicy((ctl.style & kTabStop) ? Qt::StrongFocus : Qt::ClickFocus);
      // Only edits have a context menu of their own; a right click on any
      // other control does nothing.
      if (ctl.kind != ControlKind::kEdit) widget->setContextMenuPolicy(Qt::PreventContextMenu);
    }
    widgets.push_back(widget);
  }

  std::vector<QWidget*> tab_stops;
  for (std::size_t i = 0; i < widgets.size(); ++i) {
    if (TakesFocus(tmpl.controls[i].kind) && (tmpl.controls[i].style & kTabStop)) {
      tab_stops.push_back(widgets[i]);
    }
  }
  // Links the tab stops pairwise in template order: for tab stops A, B, C this sets A→B and then
  // B→C.
  for (std::size_t i = 1; i < tab_stops.size(); ++i) QWidget::setTabOrder(tab_stops[i - 1], tab_stops[i]);

  for (std::size_t i = 0; i < widgets.size(); ++i) {
    const ControlSpec& ctl = tmpl.controls[i];
    // Lowering moves the group box below its siblings, so the controls drawn inside its frame stay
    // visible and clickable.
    if (ctl.kind == ControlKind::kGroupBox) widgets[i]->lower();
    // A label's mnemonic moves the focus to the next control that takes the
    // Tab key, searching on from the label and wrapping to the first.
    if (ctl.kind == ControlKind::kLabel && !(ctl.style & kNoPrefix) &&
        QString::fromUtf8(ctl.caption).contains(QLatin1Char('&'))) {
      // Every other control is checked once, starting after the label; when none is a tab stop,
      // the label gets no buddy.
      for (std::size_t step = 1; step < widgets.size(); ++step) {
        const std::size_t j = (i + step) % widgets.size();
        if (TakesFocus(tmpl.controls[j].kind) && (tmpl.controls[j].style & kTabStop)) {
          // kLabel controls are always created as QLabel or WrappingLabel, so this cast matches
          // the widget.
          static_cast<QLabel*>(widgets[i])->setBuddy(widgets[j]);
          break;
        }
      }
    }
  }
  return widgets;
}

void SetEditReadOnly(QWidget* edit, bool read_only) {
  auto* line_edit = qobject_cast<QLineEdit*>(edit);
  if (line_edit == nullptr) return;
  line_edit->setReadOnly(read_only);
  // The application palette for QLineEdit is the starting point, so switching back to writable
  // restores the default colours. Read-only copies the Window colour into Base.
  QPalette palette = QApplication::palette(line_edit);
  if (read_only) palette.setColor(QPalette::Base, palette.color(QPalette::Window));
  line_edit->setPalette(palette);
}

}  // namespace vellumtide
