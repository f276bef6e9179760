// InfoPage: the "分割文件信息" tab. It shows the file name, path, size in KB,
// line count and minimum part count of the document that loaded last, then
// how its text was read: the encoding (and whether it was simplified) and
// the chapters the automatic rule finds, with that rule. It shows them as
// they are each time the page becomes the page showing; "—" in every field
// before any document has loaded. A load that fails changes nothing here.
//
// A name or path too long for its field is shortened in the middle and
// shown whole in its tooltip; every value can be selected and copied whole.
#ifndef VELLUMTIDE_GUI_INFO_PAGE_H_
#define VELLUMTIDE_GUI_INFO_PAGE_H_

#include <QString>
#include <vector>

#include "gui/elided_label.h"
#include "gui/page.h"

namespace vellumtide {

struct DocumentFacts;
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
  // One display and what it shows of a document's facts.
  struct Row {
    ElidedLabel* display;
    QString (*text)(const DocumentFacts& facts);
  };

  const Workspace& workspace_;
  ElidedLabel* const file_name_ = new ElidedLabel(this);
  ElidedLabel* const path_ = new ElidedLabel(this);
  ElidedLabel* const size_kb_ = new ElidedLabel(this);
  ElidedLabel* const line_count_ = new ElidedLabel(this);
  ElidedLabel* const min_parts_ = new ElidedLabel(this);
  ElidedLabel* const encoding_ = new ElidedLabel(this);
  ElidedLabel* const chapters_ = new ElidedLabel(this);
  // Top to bottom.
  const std::vector<Row> rows_;
};

}  // namespace vellumtide

#endif  // VELLUMTIDE_GUI_INFO_PAGE_H_
