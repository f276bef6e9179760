#include "gui/info_page.h"

#include <QLabel>

#include "gui/control_ids.h"
#include "gui/layouts.h"
#include "gui/path_text.h"
#include "gui/workspace.h"

namespace vellumtide {

InfoPage::InfoPage(const Workspace& workspace) : Page(InfoPageLayout()), workspace_(workspace) {
  LayOut({{kIdcInfoSizeKb, size_kb_}, {kIdcInfoLineCount, line_count_}, {kIdcInfoMinParts, min_parts_},
          {kIdcInfoPath, path_}, {kIdcInfoFileName, file_name_}});
}

InfoPage::~InfoPage() = default;

void InfoPage::Activated() {
  const DocumentFacts& facts = workspace_.loaded();
  path_->setText(PathFromBytes(facts.path));
  file_name_->setText(PathFromBytes(facts.file_name));
  size_kb_->setText(QString::number(facts.size_kb));
  line_count_->setText(QString::number(facts.line_count));
  min_parts_->setText(QString::number(facts.min_parts));
}

}  // namespace vellumtide
