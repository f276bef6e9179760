// CPFileMsg: the split information page ("分割文件信息"). It shows the
// measures of the document last loaded on the split settings page; the sheet
// copies them into the page, which writes them into its displays each time
// it becomes the active page.
#ifndef VELLUMTIDE_SPLIT_UI_SPLIT_INFO_PAGE_H_
#define VELLUMTIDE_SPLIT_UI_SPLIT_INFO_PAGE_H_

#include <cstdint>
#include <string>

#include "ui_framework/property_page.h"

namespace vellumtide {

class CPFileMsg : public PropertyPage {
  Q_OBJECT

 public:
  CPFileMsg();
  ~CPFileMsg() override;

  // Written by the sheet when a document has loaded. Paths and names are
  // byte strings as the file system gives them.
  void set_size_kb(std::int32_t size_kb) { size_kb_ = size_kb; }
  void set_line_count(std::int32_t line_count) { line_count_ = line_count; }
  void set_min_parts(std::int32_t min_parts) { min_parts_ = min_parts; }
  void set_path(std::string path) { path_ = std::move(path); }
  void set_file_name(std::string file_name) { file_name_ = std::move(file_name); }

  std::int32_t size_kb() const { return size_kb_; }
  std::int32_t line_count() const { return line_count_; }
  std::int32_t min_parts() const { return min_parts_; }
  const std::string& path() const { return path_; }
  const std::string& file_name() const { return file_name_; }

  // Writes path, file name, size, line count and minimum part count into
  // the displays. Returns true.
  bool OnSetActive() override;

 private:
  std::int32_t size_kb_ = 0;
  std::int32_t line_count_ = 0;
  std::int32_t min_parts_ = 0;
  std::string path_;
  std::string file_name_;
};

}  // namespace vellumtide

#endif  // VELLUMTIDE_SPLIT_UI_SPLIT_INFO_PAGE_H_
