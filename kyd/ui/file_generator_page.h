// CPFileList: the file generator page ("文件生成器"), laid out from template
// 134: the list (1009), the part count (1020), "生成" (1031) and "新文件"
// (1034).
//
// The list shows one of two things:
//  - the parts of the last split (kParts): rebuilt each time the page
//    becomes active, from the source path and part count the sheet relays;
//    "生成" converts the selected parts;
//  - one file chosen with "新文件" (kChosenFile): "生成" converts that file,
//    whatever is selected.
// Which of the two shows is the page's own state, never read back from the
// item texts. Every item keeps the path of the file it stands for, so what
// is converted is always what the list names.
//
// Every conversion writes <file less its extension>.kyd beside the file
// with KydWriter, through the one rare-character map the page builds in
// its constructor.
#ifndef VELLUMTIDE_KYD_UI_FILE_GENERATOR_PAGE_H_
#define VELLUMTIDE_KYD_UI_FILE_GENERATOR_PAGE_H_

#include <cstdint>
#include <string>

#include "kyd/rare_chars.h"
#include "kyd/scramble.h"
#include "ui_framework/property_page.h"

class QListWidget;

namespace vellumtide {

class CPFileList : public PropertyPage {
  Q_OBJECT

 public:
  enum class ListMode {
    kParts,       // the parts of the last split
    kChosenFile,  // one file chosen with "新文件"
  };

  CPFileList();
  ~CPFileList() override;

  // Written by the sheet when a split has finished: the full path of the
  // split source (bytes as the file system gives them) and the number of
  // parts written. The list shows them when the page next becomes active.
  void SetSourcePath(std::string path) { source_path_ = std::move(path); }
  void SetPartCount(std::int32_t count) { part_count_ = count; }

  const std::string& source_path() const { return source_path_; }
  std::int32_t part_count() const { return part_count_; }
  ListMode list_mode() const { return mode_; }
  const RareCharMap& rare_char_map() const { return rare_chars_; }

  // Sets the clock whose time seeds the scrambling of every later
  // conversion. The page starts with the real clock.
  void SetScrambleClock(const ScrambleClock& clock) { clock_ = clock; }

  // Returns the item text of part `k` of `source_path`: the file name less
  // its extension, then k in decimal. The part file is
  // PartPath(source_path, k), which is that text and ".txt" in
  // the source's folder.
  static std::string PartItemName(const std::string& source_path, std::int32_t k);

  // Looks up the list and keeps right clicks on it from doing anything.
  bool OnInitDialog() override;
  // Lists parts 1 to part_count() in part order and shows the count in
  // 1020. Returns true.
  bool OnSetActive() override;

  // "新文件": asks for a text file; unless the user cancels, the list then
  // holds that file's full path alone.
  void OnNewFile();
  // "生成": converts the chosen file, or each selected part in list order.
  // Shows "创建失败!" for each file that could not be converted, then
  // "转换成功!"; with no part selected only "请选定要转换的文件!".
  void OnGenerate();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Adds an item showing `text` (bytes as the file system gives them) that
  // stands for the file at `path`.
  void AddItem(const std::string& text, const std::string& path);
  // Converts the file at `path`. Returns false, after showing "创建失败!",
  // when that failed.
  bool Convert(const std::string& path);
  void Show(const char* text);

  QListWidget* list_ = nullptr;
  std::string source_path_;
  std::int32_t part_count_ = 0;
  const RareCharMap rare_chars_;
  ScrambleClock clock_ = ScrambleClock::System();
  ListMode mode_ = ListMode::kParts;
};

}  // namespace vellumtide

#endif  // VELLUMTIDE_KYD_UI_FILE_GENERATOR_PAGE_H_
