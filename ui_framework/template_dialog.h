// TemplateDialog: a modal dialog laid out from a DialogTemplate. Its control
// kIdOk accepts it, kIdCancel (or Esc) rejects it.
#ifndef VELLUMTIDE_UI_FRAMEWORK_TEMPLATE_DIALOG_H_
#define VELLUMTIDE_UI_FRAMEWORK_TEMPLATE_DIALOG_H_

#include <QDialog>

#include "ui_framework/dialog_template.h"

namespace vellumtide {

class Prompter;

class TemplateDialog : public QDialog {
  Q_OBJECT

 public:
  // Builds the controls of `tmpl` at once. REQUIRES: `tmpl` outlives the
  // dialog.
  TemplateDialog(const DialogTemplate& tmpl, QWidget* parent);
  ~TemplateDialog() override;

  // Returns control `id`, or nullptr for an unknown id.
  QWidget* GetDlgItem(int id) const;

  // Runs the dialog modally through `prompter`. Returns its result.
  int DoModal(Prompter& prompter);

 private:
  const DialogTemplate& template_;
};

}  // namespace vellumtide

#endif  // VELLUMTIDE_UI_FRAMEWORK_TEMPLATE_DIALOG_H_
