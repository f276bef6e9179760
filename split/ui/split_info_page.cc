/*
 * Shows the measures of the loaded document, which the sheet stores in the page through its
 * setters. Each time the page becomes active, OnSetActive writes them into the labels.
 */
#include "split/ui/split_info_page.h"

#include <QLabel>

#include "resources/dialog_templates.h"
#include "resources/resource_ids.h"
#include "ui_framework/path_text.h"

namespace vellumtide {

CPFileMsg::CPFileMsg() : PropertyPage(SplitInfoTemplate()) {}

CPFileMsg::~CPFileMsg() = default;

bool CPFileMsg::OnSetActive() {
  // Paths are kept as byte strings. PathFromBytes turns them into display text only here.
  Item<QLabel>(kIdcInfoPath)->setText(PathFromBytes(path_));
  Item<QLabel>(kIdcInfoFileName)->setText(PathFromBytes(file_name_));
  Item<QLabel>(kIdcInfoSizeKb)->setText(QString::number(size_kb_));
  Item<QLabel>(kIdcInfoLineCount)->setText(QString::number(line_count_));
  Item<QLabel>(kIdcInfoMinParts)->setText(QString::number(min_parts_));
  return PropertyPage::OnSetActive();
}

}  // namespace vellumtide
