// CAboutDlg: the About box (template 139): icon 130, "Vellumtide 1.1 版", a
// rights line and "确定". Modal; "确定" and Esc close it.
#ifndef VELLUMTIDE_APP_ABOUT_DIALOG_H_
#define VELLUMTIDE_APP_ABOUT_DIALOG_H_

#include "ui_framework/template_dialog.h"

namespace vellumtide {

class CAboutDlg : public TemplateDialog {
  Q_OBJECT

 public:
  explicit CAboutDlg(QWidget* parent);
  ~CAboutDlg() override;
};

}  // namespace vellumtide

#endif  // VELLUMTIDE_APP_ABOUT_DIALOG_H_
