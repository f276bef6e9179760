// Layouts as data: every page and dialog of the desktop program is described
// by one table of controls in dialog units (gui/layouts.h), which
// ApplyLayout turns into placed, styled widgets.
//
// A dialog unit follows the font: horizontally a quarter of the font's
// average character width, vertically an eighth of its height. So a layout
// keeps its proportions in whatever font the desktop gives it.
#ifndef VELLUMTIDE_GUI_DIALOG_LAYOUT_H_
#define VELLUMTIDE_GUI_DIALOG_LAYOUT_H_

#include <QFont>
#include <QIcon>
#include <QRect>
#include <QSize>
#include <initializer_list>
#include <span>
#include <utility>
#include <vector>

class QWidget;

namespace vellumtide {

// The number of a control that code never addresses (a plain label, a
// frame, a picture).
inline constexpr int kUnnumbered = -1;

enum class ControlKind {
  kEdit,        // single-line text entry (QLineEdit)
  kPushButton,  // button with a caption (QPushButton)
  kCheckBox,    // check box: a click toggles it (QCheckBox)
  kLabel,       // static text (QLabel)
  kGroupBox,    // captioned frame around other controls
  kIcon,        // picture; the caption is the icon's number
  kListView,    // list of items in columns, several selectable (QListWidget)
  kComboBox,    // drop-down choice; the caption holds the items, one a line (QComboBox)
  kTreeView,    // rows of columns under a header; the caption holds the column
                // titles, one a line (QTreeWidget)
  kProgressBar,  // how far a task has got (QProgressBar)
};

// Style bits of a control. Alignment bits apply to labels and edits.
enum ControlStyle : unsigned {
  kStyleNone = 0,
  kTabStop = 1u << 0,        // reachable with the Tab key
  kBorder = 1u << 1,         // framed edit
  kAlignCenter = 1u << 2,    // centred text (left-aligned otherwise)
  kAlignRight = 1u << 3,     // right-aligned text
  kElideMiddle = 1u << 4,    // label: one line, shortened in the middle when too long (ElidedLabel)
  kDefaultButton = 1u << 5,  // the push button that Enter presses
  kNoPrefix = 1u << 6,       // "&" is shown as it is, never as a mnemonic
  kSunken = 1u << 7,         // sunken frame
  kMultiSelect = 1u << 8,    // list: several items can be selected at once
  kShowSelAlways = 1u << 9,  // list: selection stays visible without focus
};

// One control. The rectangle is x, y, width, height in dialog units from
// the top left of the page or dialog. The caption is UTF-8.
struct ControlSpec {
  int number;  // also the widget's object name; kUnnumbered for none
  ControlKind kind;
  const char* caption;
  int x, y, cx, cy;
  unsigned style = kStyleNone;
};

// One page or dialog. `font_family` "System" stands for the desktop's
// default family; any other family falls back to that default when it is
// not installed.
struct DialogLayout {
  const char* caption;  // UTF-8: a page's tab text, a dialog's title
  int cx, cy;           // size in dialog units
  const char* font_family;
  int point_size;
  std::span<const ControlSpec> controls;  // in Tab order
};

// Dialog units of one font.
class DialogUnits {
 public:
  explicit DialogUnits(const QFont& font);
  // Returns the pixel rectangle of a rectangle given in dialog units.
  QRect ToPixels(int x, int y, int cx, int cy) const;
  // Returns the pixel size of a size given in dialog units.
  QSize ToPixels(int cx, int cy) const;

 private:
  double base_x_;  // average character width in pixels
  double base_y_;  // character height in pixels
};

// Returns the font `layout` asks for: its family (or the desktop's default)
// at its point size.
QFont DialogFont(const DialogLayout& layout);

// Returns the size of `layout` in pixels.
QSize DialogPixelSize(const DialogLayout& layout);

// Returns icon `number` of the program (":/icons/<number>.png", with
// ":/icons/<number>-16.png" as its small image when there is one), or a
// null icon when there is none.
QIcon LoadIcon(int number);

// The widgets a page or dialog made for its numbered controls.
using NumberedControls = std::initializer_list<std::pair<int, QWidget*>>;

// Lays `host` out as `layout` says. `host` gets the layout's font. Each
// control gets its pixel rectangle, caption and style: a numbered control
// is the widget `numbered` gives for its number and gets that number as its
// object name; an unnumbered one is made here as a child of `host`. The Tab
// order follows the layout among the controls with kTabStop; labels, frames
// and pictures take no focus, except that a click gives it to a label with
// kElideMiddle, whose text can then be copied. A label's mnemonic moves the focus to the
// next control with kTabStop, and presses it when it is a button or a check
// box. Frames lie beneath the other controls. Returns the controls with
// kTabStop in Tab order.
// REQUIRES: `numbered` holds, for every numbered control of `layout`, a
// child of `host` of the class its kind names (an ElidedLabel for a label
// with kElideMiddle).
std::vector<QWidget*> ApplyLayout(const DialogLayout& layout, QWidget* host, NumberedControls numbered);

}  // namespace vellumtide

#endif  // VELLUMTIDE_GUI_DIALOG_LAYOUT_H_
