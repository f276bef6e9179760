// Dialog templates as data: every page and dialog of the desktop program is
// described by one table of controls, in dialog units, that a single builder
// (ui_framework/dialog_builder.h) turns into widgets.
#ifndef VELLUMTIDE_UI_FRAMEWORK_DIALOG_TEMPLATE_H_
#define VELLUMTIDE_UI_FRAMEWORK_DIALOG_TEMPLATE_H_

#include <span>

namespace vellumtide {

// Identifier of a control that code never addresses (a plain label).
inline constexpr int kIdStatic = -1;

enum class ControlKind {
  kEdit,        // single-line text entry
  kPushButton,  // button with a caption
  kCheckBox,    // automatic check box: a click toggles it
  kLabel,       // static text
  kGroupBox,    // captioned frame around other controls
  kIcon,        // picture; the caption is the icon's resource number
  kListView,    // list of items in columns, several selectable
};

// Style bits of a control. Alignment bits apply to labels and edits.
enum ControlStyle : unsigned {
  kStyleNone = 0,
  kTabStop = 1u << 0,        // reachable with the Tab key
  kBorder = 1u << 1,         // framed edit
  kAlignCenter = 1u << 2,    // centred text (left-aligned otherwise)
  kAlignRight = 1u << 3,     // right-aligned text (the "extended right" style)
  kWordWrap = 1u << 4,       // text wraps inside the rectangle, also inside long words
  kDefaultButton = 1u << 5,  // the push button that Enter presses
  kNoPrefix = 1u << 6,       // "&" is shown as it is, never as a mnemonic
  kSunken = 1u << 7,         // sunken client edge
  kMultiSelect = 1u << 8,    // list: several items can be selected at once
  kShowSelAlways = 1u << 9,  // list: selection stays visible without focus
};

// One control of a template. Rectangles are x, y, width, height in dialog
// units from the top left of the dialog. Captions are UTF-8.
struct ControlSpec {
  int id;
  ControlKind kind;
  const char* caption;
  int x, y, cx, cy;
  unsigned style;
};

// One dialog template. `font_family` "System" stands for the desktop's
// default family; any other family falls back to that default when it is
// not installed.
struct DialogTemplate {
  int id;
  const char* caption;  // UTF-8; a page's caption is its tab text
  int cx, cy;           // size in dialog units
  const char* font_family;
  int point_size;
  std::span<const ControlSpec> controls;  // in tab order
};

}  // namespace vellumtide

#endif  // VELLUMTIDE_UI_FRAMEWORK_DIALOG_TEMPLATE_H_
