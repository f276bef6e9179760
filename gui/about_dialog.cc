/*
 * Builds the About box from AboutLayout: its caption becomes the title, ApplyLayout places the OK
 * button by its control number, the size is fixed, and OK accepts the dialog.
 */
#include "gui/about_dialog.h"

#include <QPushButton>

#include "gui/control_ids.h"
#include "gui/dialog_layout.h"
#include "gui/layouts.h"

namespace vellumtide {

AboutDialog::AboutDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      ok_(new QPushButton(this)) {
  const DialogLayout& layout = AboutLayout();
  setWindowTitle(QString::fromUtf8(layout.caption));
  ApplyLayout(layout, this, {{kIdcAboutOk, ok_}});
  setFixedSize(DialogPixelSize(layout));
  connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
}

AboutDialog::~AboutDialog() = default;

}  // namespace vellumtide
