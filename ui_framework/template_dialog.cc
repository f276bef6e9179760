/*
 * Builds a fixed-size dialog from a DialogTemplate: the constructor takes the title from the
 * template's UTF-8 caption, creates the controls with BuildControls and sizes the window with
 * DialogPixelSize. GetDlgItem finds a control by the object name ControlName gives its id. The OK
 * and Cancel controls are wired to accept and reject, and DoModal leaves running the dialog to a
 * Prompter.
 */
#include "ui_framework/template_dialog.h"

#include <QPushButton>

#include "ui_framework/dialog_builder.h"
#include "ui_framework/prompter.h"
#include "ui_framework/property_sheet.h"

namespace vellumtide {

TemplateDialog::TemplateDialog(const DialogTemplate& tmpl, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint),
      template_(tmpl) {
  setWindowTitle(QString::fromUtf8(template_.caption));
  BuildControls(template_, this);
  setFixedSize(DialogPixelSize(template_));
  // The cast yields nullptr when the control is absent or is not a push button, and then nothing
  // is wired.
  if (auto* ok = qobject_cast<QPushButton*>(GetDlgItem(kIdOk))) {
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  }
  if (auto* cancel = qobject_cast<QPushButton*>(GetDlgItem(kIdCancel))) {
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  }
}

TemplateDialog::~TemplateDialog() = default;

QWidget* TemplateDialog::GetDlgItem(int id) const {
  // kIdStatic is never looked up and always yields nullptr.
  if (id == kIdStatic) return nullptr;
  // Only direct children are searched, so a control nested inside another widget is not found.
  return findChild<QWidget*>(ControlName(id), Qt::FindDirectChildrenOnly);
}

int TemplateDialog::DoModal(Prompter& prompter) { return prompter.RunModal(*this); }

}  // namespace vellumtide
