/*
 * Turns a table of controls given in dialog units into placed and styled child widgets of a host.
 * ApplyLayout first sets the host's font from the layout and derives a DialogUnits from that font.
 * It then walks the controls in order. It makes the widget of each unnumbered control and takes
 * each numbered one from the caller's pairs. Each widget gets its caption and style through Style,
 * its pixel rectangle and its focus policy. Two later passes over the same order chain the tab
 * stops, push group boxes beneath their siblings and give each mnemonic label a buddy. LoadIcon
 * reads icons from compiled-in resources and registers them on its first call.
 */
#include "gui/dialog_layout.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QFile>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>
#include <QWidget>
#include <cmath>
#include <vector>

#include "gui/elided_label.h"

// The icons are compiled into the gui library; registering them where they
// are first used links them into every program that shows them.
static void RegisterIcons() { Q_INIT_RESOURCE(vellumtide); }

namespace vellumtide {
namespace {

// The sample holds the 26 upper-case and 26 lower-case letters, which is why DialogUnits divides
// its width by 52.
constexpr char kAverageWidthSample[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

// Centre wins over right when both bits are set; a style with neither bit gives left alignment.
Qt::Alignment HorizontalAlignment(unsigned style) {
  if (style & kAlignCenter) return Qt::AlignHCenter;
  if (style & kAlignRight) return Qt::AlignRight;
  return Qt::AlignLeft;
}

// Labels, frames, pictures and progress bars take no keyboard focus; every other kind can.
bool TakesFocus(ControlKind kind) {
  return kind != ControlKind::kLabel && kind != ControlKind::kGroupBox && kind != ControlKind::kIcon &&
         kind != ControlKind::kProgressBar;
}

// Both conditions must hold, so kTabStop on a label or a frame has no effect.
bool IsTabStop(const ControlSpec& control) { return TakesFocus(control.kind) && (control.style & kTabStop); }

// Makes the widget of an unnumbered control: a frame, a label or a picture.
QWidget* MakeUnnumbered(const ControlSpec& control, QWidget* host) {
  if (control.kind == ControlKind::kGroupBox) return new QGroupBox(host);
  Q_ASSERT(control.kind == ControlKind::kLabel || control.kind == ControlKind::kIcon);
  // A label with kElideMiddle has to be an ElidedLabel, because Style later casts it to one to set
  // its full text.
  if (control.style & kElideMiddle) return new ElidedLabel(host);
  return new QLabel(host);
}

void StyleList(const ControlSpec& control, QListWidget* list) {
  // Items run down in columns and the list scrolls sideways.
  list->setViewMode(QListView::ListMode);
  list->setFlow(QListView::TopToBottom);
  list->setWrapping(true);
  list->setResizeMode(QListView::Adjust);
  list->setWordWrap(false);
  list->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // kMultiSelect switches to extended selection, with Shift and Ctrl clicks; without it only one
  // item can be selected at a time.
  list->setSelectionMode((control.style & kMultiSelect) ? QAbstractItemView::ExtendedSelection
                                                         : QAbstractItemView::SingleSelection);
  list->setFrameShadow((control.style & kSunken) ? QFrame::Sunken : QFrame::Plain);
}

void StyleTree(const QString& caption, QTreeWidget* tree) {
  // Each caption line becomes one column title, so "Name\nSize" gives two columns. An empty
  // caption still gives one column with an empty title.
  const QStringList columns = caption.split(QLatin1Char('\n'));
  tree->setColumnCount(static_cast<int>(columns.size()));
  tree->setHeaderLabels(columns);
  tree->setRootIsDecorated(false);
  tree->setUniformRowHeights(true);
  tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
  tree->setSelectionMode(QAbstractItemView::SingleSelection);
  // The first column takes the leftover width and the others shrink to their contents, so the last
  // section must not stretch as well.
  tree->header()->setStretchLastSection(false);
  tree->header()->setSectionResizeMode(0, QHeaderView::Stretch);
  for (int column = 1; column < tree->columnCount(); ++column) {
    tree->header()->setSectionResizeMode(column, QHeaderView::ResizeToContents);
  }
}

// Returns `widget` as a T. Q_ASSERT catches a widget of another class than
// its control's kind asks for.
template <typename T>
T* As(QWidget* widget) {
  auto* typed = qobject_cast<T*>(widget);
  Q_ASSERT(typed != nullptr);
  return typed;
}

// Gives `widget` the caption and style of `control`.
void Style(const ControlSpec& control, QWidget* widget) {
  // A null caption counts as an empty string, so every case below can use `caption`.
  const QString caption = QString::fromUtf8(control.caption != nullptr ? control.caption : "");
  switch (control.kind) {
    case ControlKind::kEdit: {
      QLineEdit* edit = As<QLineEdit>(widget);
      edit->setText(caption);
      edit->setFrame((control.style & kBorder) != 0);
      edit->setAlignment(HorizontalAlignment(control.style) | Qt::AlignVCenter);
      return;
    }
    case ControlKind::kPushButton: {
      QPushButton* button = As<QPushButton>(widget);
      button->setText(caption);
      // Enter presses only the layout's default button, never the button
      // that happens to have the focus.
      button->setAutoDefault(false);
      button->setDefault((control.style & kDefaultButton) != 0);
      return;
    }
    case ControlKind::kCheckBox:
      As<QCheckBox>(widget)->setText(caption);
      return;
    case ControlKind::kLabel: {
      QLabel* label = As<QLabel>(widget);
      label->setTextFormat(Qt::PlainText);
      if (control.style & kElideMiddle) {
        // The elided label keeps the whole caption and shows only what fits; a plain setText would
        // be overwritten by the label's next elision.
        As<ElidedLabel>(widget)->SetFullText(caption);
      } else {
        label->setText(caption);
      }
      // Static texts start at the top of their rectangle.
      label->setAlignment(HorizontalAlignment(control.style) | Qt::AlignTop);
      return;
    }
    case ControlKind::kGroupBox:
      As<QGroupBox>(widget)->setTitle(caption);
      return;
    case ControlKind::kIcon: {
      QLabel* picture = As<QLabel>(widget);
      // The caption is the icon's number as text, and a caption that is not a number gives 0
      // through toInt. With no image found the pixmap is empty.
      picture->setPixmap(LoadIcon(caption.toInt()).pixmap(32, 32));
      picture->setAlignment(Qt::AlignLeft | Qt::AlignTop);
      return;
    }
    case ControlKind::kListView:
      StyleList(control, As<QListWidget>(widget));
      return;
    case ControlKind::kComboBox: {
      QComboBox* box = As<QComboBox>(widget);
      // Clearing first means applying a layout twice does not add the items twice; each caption
      // line becomes one item.
      box->clear();
      box->addItems(caption.split(QLatin1Char('\n')));
      return;
    }
    case ControlKind::kTreeView:
      StyleTree(caption, As<QTreeWidget>(widget));
      return;
    case ControlKind::kProgressBar: {
      QProgressBar* bar = As<QProgressBar>(widget);
      // A range of 0 to 1 at value 0 shows an empty bar, where a 0 to 0 range would show the busy
      // indicator.
      bar->setRange(0, 1);
      bar->setValue(0);
      return;
    }
  }
}

// This is a linear search in which the first pair with the number wins. It returns nullptr when no
// pair matches, and ApplyLayout's assertion catches that.
QWidget* NumberedWidget(int number, NumberedControls numbered) {
  for (const auto& [n, widget] : numbered) {
    if (n == number) return widget;
  }
  return nullptr;
}

}  // namespace

DialogUnits::DialogUnits(const QFont& font) {
  const QFontMetricsF metrics(font);
  // For example, a sample 364 pixels wide gives an average width of 7.0.
  base_x_ = metrics.horizontalAdvance(QString::fromLatin1(kAverageWidthSample)) / 52.0;
  base_y_ = metrics.height();
}

// Worked example: with base_x_ 7, a control at x 10 and width 3 spans 17.5 to 22.75 pixels. That
// rounds to left 18 and right 23, a width of 5, and a neighbour at x 13 also starts at 23.
QRect DialogUnits::ToPixels(int x, int y, int cx, int cy) const {
  // Both edges are mapped, so neighbouring controls never overlap by rounding.
  const int left = static_cast<int>(std::lround(x * base_x_ / 4.0));
  const int top = static_cast<int>(std::lround(y * base_y_ / 8.0));
  const int right = static_cast<int>(std::lround((x + cx) * base_x_ / 4.0));
  const int bottom = static_cast<int>(std::lround((y + cy) * base_y_ / 8.0));
  return QRect(left, top, right - left, bottom - top);
}

// Measured from the origin, the size is just the rounded far edge, so cx 3 with base_x_ 7 gives 5
// pixels.
QSize DialogUnits::ToPixels(int cx, int cy) const { return ToPixels(0, 0, cx, cy).size(); }

QFont DialogFont(const DialogLayout& layout) {
  // Starting from the application font keeps every property except family and point size as the
  // desktop sets it.
  QFont font = QApplication::font();
  const QString family = QString::fromUtf8(layout.font_family);
  // "System" or an uninstalled family keeps the desktop family. Otherwise the layout's family
  // comes first, with the desktop family as the fallback.
  if (family != QLatin1String("System") && QFontDatabase::hasFamily(family)) {
    font.setFamilies({family, font.family()});
  }
  font.setPointSize(layout.point_size);
  return font;
}

QSize DialogPixelSize(const DialogLayout& layout) {
  // The units come from the same font that ApplyLayout sets on the host, so this size matches the
  // placed controls.
  return DialogUnits(DialogFont(layout)).ToPixels(layout.cx, layout.cy);
}

QIcon LoadIcon(int number) {
  // A function-local static is initialised only once, so the resources are registered on the first
  // call alone.
  [[maybe_unused]] static const bool registered = (RegisterIcons(), true);
  const QString large = QStringLiteral(":/icons/%1.png").arg(number);
  const QString small = QStringLiteral(":/icons/%1-16.png").arg(number);
  QIcon icon;
  // Each size is added only when its file exists; when neither exists the icon stays null.
  if (QFile::exists(large)) icon.addFile(large, QSize(32, 32));
  if (QFile::exists(small)) icon.addFile(small, QSize(16, 16));
  return icon;
}

std::vector<QWidget*> ApplyLayout(const DialogLayout& layout, QWidget* host, NumberedControls numbered) {
  // The font is set before measuring, so the units come from the font the host actually has.
  host->setFont(DialogFont(layout));
  const DialogUnits units(host->font());
  std::vector<QWidget*> widgets;
  widgets.reserve(layout.controls.size());
  for (const ControlSpec& control : layout.controls) {
    // Unnumbered controls are created here, while numbered ones must come from `numbered`;
    // otherwise the assertion fires in debug builds.
    QWidget* widget = control.number == kUnnumbered ? MakeUnnumbered(control, host)
                                                    : NumberedWidget(control.number, numbered);
    Q_ASSERT(widget != nullptr && widget->parentWidget() == host);
    // The object name is the decimal number, so control 12 becomes the widget named "12".
    if (control.number != kUnnumbered) widget->setObjectName(QString::number(control.number));
    Style(control, widget);
    widget->setGeometry(units.ToPixels(control.x, control.y, control.cx, control.cy));
    if (!TakesFocus(control.kind)) {
      // An elided label gets click focus so that Ctrl+C reaches its keyPressEvent after its text
      // is selected. Every other non-focus kind gets none.
      widget->setFocusPolicy((control.style & kElideMiddle) ? Qt::ClickFocus : Qt::NoFocus);
    } else {
      // A focusable control without kTabStop can still be clicked into, but Tab skips it.
      widget->setFocusPolicy(IsTabStop(control) ? Qt::StrongFocus : Qt::ClickFocus);
      // Only edits have a context menu of their own; a right click on any
      // other control does nothing.
      if (control.kind != ControlKind::kEdit) widget->setContextMenuPolicy(Qt::PreventContextMenu);
    }
    // widgets[i] stays parallel to layout.controls[i], and both passes below depend on that index
    // match.
    widgets.push_back(widget);
  }

  // Each tab stop is chained after the previous one in table order, so Tab follows the layout
  // rather than the order in which the widgets were created.
  std::vector<QWidget*> tab_stops;
  for (std::size_t i = 0; i < widgets.size(); ++i) {
    if (!IsTabStop(layout.controls[i])) continue;
    if (!tab_stops.empty()) QWidget::setTabOrder(tab_stops.back(), widgets[i]);
    tab_stops.push_back(widgets[i]);
  }

  for (std::size_t i = 0; i < widgets.size(); ++i) {
    const ControlSpec& control = layout.controls[i];
    // Lowering a group box keeps the controls inside its frame on top of it, where they stay
    // visible and clickable.
    if (control.kind == ControlKind::kGroupBox) widgets[i]->lower();
    // Only labels whose caption contains '&' and whose style lacks kNoPrefix get a buddy.
    if (control.kind != ControlKind::kLabel || (control.style & kNoPrefix) ||
        !QString::fromUtf8(control.caption).contains(QLatin1Char('&'))) {
      continue;
    }
    // The mnemonic's target: the next control with kTabStop after the
    // label, wrapping to the first.
    for (std::size_t step = 1; step < widgets.size(); ++step) {
      // Steps 1 to size-1 visit every other control once, wrapping past the end. With 5 controls
      // and a label at 3, the order tried is 4, 0, 1, 2. A label with no tab stop anywhere gets no
      // buddy.
      const std::size_t j = (i + step) % widgets.size();
      if (IsTabStop(layout.controls[j])) {
        // The cast holds because only kLabel controls reach here, and QLabel and ElidedLabel are
        // both QLabels.
        static_cast<QLabel*>(widgets[i])->setBuddy(widgets[j]);
        break;
      }
    }
  }
  // The list returned is the one the setTabOrder chain was built from, so it is in Tab order.
  return tab_stops;
}

}  // namespace vellumtide
