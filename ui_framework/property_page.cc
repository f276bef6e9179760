/*
 * Carries out a property page's life cycle. The constructor sets the template's font. Create
 * builds the controls once, shows them and runs OnInitDialog. The virtual hooks default to moving
 * data through DoDataExchange or to accepting. sheet_ links the page to its sheet, both for the
 * prompter and for detaching on destruction.
 */
#include "ui_framework/property_page.h"

#include "ui_framework/dialog_builder.h"
#include "ui_framework/property_sheet.h"

namespace vellumtide {

PropertyPage::PropertyPage(const DialogTemplate& tmpl) : template_(tmpl) {
  setFont(DialogFont(template_));
}

PropertyPage::~PropertyPage() {
  // Removes the page from its sheet so the sheet no longer holds a pointer to a destroyed page.
  if (sheet_ != nullptr) sheet_->DetachPage(this);
}

QString PropertyPage::caption() const { return QString::fromUtf8(template_.caption); }

void PropertyPage::Create() {
  if (created_) return;
  created_ = true;
  for (QWidget* control : BuildControls(template_, this)) control->show();
  OnInitDialog();
}

QWidget* PropertyPage::GetDlgItem(int id) const {
  if (!created_ || id == kIdStatic) return nullptr;
  // Finds the name that BuildControls gave the control, the decimal id, among the page's own
  // children only.
  return findChild<QWidget*>(ControlName(id), Qt::FindDirectChildrenOnly);
}

void PropertyPage::SetModified(bool modified) {
  modified_ = modified;
  emit ModifiedChanged(modified);
}

Prompter& PropertyPage::prompter() const { return sheet_->prompter(); }

bool PropertyPage::UpdateData(bool save) { return DoDataExchange(save); }

bool PropertyPage::OnInitDialog() {
  UpdateData(false);
  return true;
}

bool PropertyPage::OnSetActive() { return true; }

bool PropertyPage::OnKillActive() { return UpdateData(true); }

bool PropertyPage::OnApply() {
  OnOK();
  return true;
}

void PropertyPage::OnCancel() {}

void PropertyPage::OnOK() {}

QSize PropertyPage::sizeHint() const { return DialogPixelSize(template_); }

bool PropertyPage::DoDataExchange(bool) { return true; }

}  // namespace vellumtide
