// Turns a DialogTemplate into widgets: one builder for every page and dialog,
// converting dialog units to pixels from the template's font.
#ifndef VELLUMTIDE_UI_FRAMEWORK_DIALOG_BUILDER_H_
#define VELLUMTIDE_UI_FRAMEWORK_DIALOG_BUILDER_H_

#include <QFont>
#include <QIcon>
#include <QRect>
#include <QSize>
#include <QString>
#include <vector>

#include "ui_framework/dialog_template.h"

class QWidget;

namespace vellumtide {

// Dialog units of one font: a horizontal unit is a quarter of the font's
// average character width, a vertical unit an eighth of its height.
class DialogUnits {
 public:
  explicit DialogUnits(const QFont& font);
  // Returns the pixel rectangle of a rectangle given in dialog units.
  QRect ToPixels(int x, int y, int cx, int cy) const;
  // Returns the pixel size of a size given in dialog units.
  QSize ToPixels(int cx, int cy) const;

  // Average character width and character height in pixels.
  double base_x() const { return base_x_; }
  double base_y() const { return base_y_; }

 private:
  double base_x_;
  double base_y_;
};

// Returns the font a template asks for: its family (the desktop's default
// family for "System" or when the family is missing) at its point size.
QFont DialogFont(const DialogTemplate& tmpl);

// Returns the size of the template's client area in pixels.
QSize DialogPixelSize(const DialogTemplate& tmpl);

// Returns the object name of control `id`: its number in decimal.
QString ControlName(int id);

// Returns icon resource `id` (":/icons/<id>.png", with ":/icons/<id>-16.png"
// as its small image when present). Returns a null icon when there is none.
QIcon LoadIconResource(int id);

// Creates the controls of `tmpl` as children of `host`, which gets the
// template's font. Each control gets its pixel rectangle, its caption and
// style, and its identifier as object name (unnamed for kIdStatic); the Tab
// order follows the template among the controls with kTabStop, the others
// take no keyboard focus. Group boxes lie beneath the other controls. Returns
// the widgets in template order.
std::vector<QWidget*> BuildControls(const DialogTemplate& tmpl, QWidget* host);

// Makes `edit` (a QLineEdit) read-only or writable; a read-only edit shows
// the window colour behind its text, as a disabled field would.
void SetEditReadOnly(QWidget* edit, bool read_only);

}  // namespace vellumtide

#endif  // VELLUMTIDE_UI_FRAMEWORK_DIALOG_BUILDER_H_
