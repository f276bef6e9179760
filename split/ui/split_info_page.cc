#include "split/ui/split_info_page.h"

#include <QFile>
#include <QLabel>

#include "resources/dialog_templates.h"
#include "resources/resource_ids.h"

namespace vellumtide {
namespace {

QString FromBytes(const std::string& bytes) { return QFile::decodeName(QByteArray::fromStdString(bytes)); }

}  // namespace

CPFileMsg::CPFileMsg() : PropertyPage(SplitInfoTemplate()) {}

CPFileMsg::~CPFileMsg() = default;

bool CPFileMsg::OnSetActive() {
  Item<QLabel>(kIdcInfoPath)->setText(FromBytes(path_));
  Item<QLabel>(kIdcInfoFileName)->setText(FromBytes(file_name_));
  Item<QLabel>(kIdcInfoSizeKb)->setText(QString::number(size_kb_));
  Item<QLabel>(kIdcInfoLineCount)->setText(QString::number(line_count_));
  Item<QLabel>(kIdcInfoMinParts)->setText(QString::number(min_parts_));
  return PropertyPage::OnSetActive();
}

}  // namespace vellumtide
