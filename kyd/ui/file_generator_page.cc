#include "kyd/ui/file_generator_page.h"

#include "resources/dialog_templates.h"

namespace vellumtide {

CPFileList::CPFileList() : PropertyPage(FileGeneratorTemplate()) {}

CPFileList::~CPFileList() = default;

}  // namespace vellumtide
