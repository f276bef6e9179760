// InfoPage: the "分割文件信息" tab. It shows the file name, path, size in KB,
// line count and minimum part count of the document that loaded last, as
// they are each time the page becomes the page showing. A load that fails
// changes nothing here.
#ifndef VELLUMTIDE_GUI_INFO_PAGE_H_
#define VELLUMTIDE_GUI_INFO_PAGE_H_

#include <QLabel>

#include "gui/dialog_layout.h"
#include "gui/page.h"

namespace vellumtide {

class Workspace;

class InfoPage : public Page {
  Q_OBJECT

 public:
  // REQUIRES: `workspace` outlives the page.
  explicit InfoPage(const Workspace& workspace);
  ~InfoPage() override;

  // Writes the loaded document's facts into the displays.
  void Activated() override;

 private:
  const Workspace& workspace_;
  QLabel* const size_kb_ = new QLabel(this);
  QLabel* const line_count_ = new QLabel(this);
  QLabel* const min_parts_ = new QLabel(this);
  WrappingLabel* const path_ = new WrappingLabel(this);
  QLabel* const file_name_ = new QLabel(this);
};

}  // namespace vellumtide

#endif  // VELLUMTIDE_GUI_INFO_PAGE_H_
