// CPFileList: the file generator page ("文件生成器"), laid out from template
// 134: the list of split parts (1009), the part count (1020), "生成" (1031)
// and "新文件" (1034).
//
// So far the page holds what the sheet relays after a split: the source
// path and the number of parts. Listing the parts and converting them into
// e-book files are still to come.
#ifndef VELLUMTIDE_KYD_UI_FILE_GENERATOR_PAGE_H_
#define VELLUMTIDE_KYD_UI_FILE_GENERATOR_PAGE_H_

#include <cstdint>
#include <string>

#include "ui_framework/property_page.h"

namespace vellumtide {

class CPFileList : public PropertyPage {
  Q_OBJECT

 public:
  CPFileList();
  ~CPFileList() override;

  // Written by the sheet when a split has finished: the full path of the
  // split source (bytes as the file system gives them) and the number of
  // parts written.
  void SetSourcePath(std::string path) { source_path_ = std::move(path); }
  void SetPartCount(std::int32_t count) { part_count_ = count; }

  const std::string& source_path() const { return source_path_; }
  std::int32_t part_count() const { return part_count_; }

 private:
  std::string source_path_;
  std::int32_t part_count_ = 0;
};

}  // namespace vellumtide

#endif  // VELLUMTIDE_KYD_UI_FILE_GENERATOR_PAGE_H_
