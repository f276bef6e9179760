// The layouts of the desktop program's pages and dialogs, as data.
#ifndef VELLUMTIDE_RESOURCES_DIALOG_TEMPLATES_H_
#define VELLUMTIDE_RESOURCES_DIALOG_TEMPLATES_H_

#include "ui_framework/dialog_template.h"

namespace vellumtide {

// Template 131, "文件分割": the split settings page.
const DialogTemplate& SplitSettingsTemplate();
// Template 133, "分割文件信息": the split information page.
const DialogTemplate& SplitInfoTemplate();
// Template 134, "文件生成器": the file generator page.
const DialogTemplate& FileGeneratorTemplate();
// Template 139, "About Vellumtide...": the About box.
const DialogTemplate& AboutTemplate();

}  // namespace vellumtide

#endif  // VELLUMTIDE_RESOURCES_DIALOG_TEMPLATES_H_
