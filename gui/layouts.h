// The layouts of the desktop program's pages and of its About box.
#ifndef VELLUMTIDE_GUI_LAYOUTS_H_
#define VELLUMTIDE_GUI_LAYOUTS_H_

#include "gui/dialog_layout.h"

namespace vellumtide {

// "文件分割": the split page.
const DialogLayout& SplitPageLayout();
// "分割文件信息": the information page.
const DialogLayout& InfoPageLayout();
// "文件生成器": the generator page.
const DialogLayout& GeneratorPageLayout();
// "一键制作": the book page.
const DialogLayout& BookPageLayout();
// "About Vellumtide...": the About box.
const DialogLayout& AboutLayout();

}  // namespace vellumtide

#endif  // VELLUMTIDE_GUI_LAYOUTS_H_
