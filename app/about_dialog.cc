/*
 * Gives the About box its window contents from the AboutTemplate resource, which TemplateDialog
 * builds.
 */
#include "app/about_dialog.h"

#include "resources/dialog_templates.h"

namespace vellumtide {

CAboutDlg::CAboutDlg(QWidget* parent) : TemplateDialog(AboutTemplate(), parent) {}

CAboutDlg::~CAboutDlg() = default;

}  // namespace vellumtide
