// CMyPropertySheet: the program's only window, "电子书切割器", holding the
// pages "文件分割", "文件生成器" and "分割文件信息". Only two buttons show at
// its lower right: "切割文档" (apply, disabled until a document loads) and
// "退出" (cancel: closes the sheet, which ends the program).
//
// The pages never refer to one another; the sheet copies values between
// them when the split settings page announces a loaded document or a
// finished split. Its window menu (right click on the sheet outside the
// controls) and F1 open the About box.
//
// A single file dropped onto the window from a file manager goes to the
// page showing: on the split settings page it is browsed ("浏览" with that
// file chosen), on the generator page it is taken as "新文件". The page
// runs its own command; the sheet only answers that command's open-file
// dialog with the dropped file.
#ifndef VELLUMTIDE_APP_MAIN_SHEET_H_
#define VELLUMTIDE_APP_MAIN_SHEET_H_

#include <QString>
#include <memory>

#include "kyd/ui/file_generator_page.h"
#include "split/ui/split_info_page.h"
#include "split/ui/split_settings_page.h"
#include "ui_framework/property_sheet.h"

namespace vellumtide {

class CMyPropertySheet : public PropertySheet {
  Q_OBJECT

 public:
  // Window menu command of the About box.
  static constexpr unsigned kIdmAboutBox = 0x0010;

  // REQUIRES: `prompter` outlives the sheet.
  CMyPropertySheet(QWidget* parent, Prompter& prompter);
  ~CMyPropertySheet() override;

  CPFileOpen& open_page() { return open_page_; }
  CPFileMsg& info_page() { return info_page_; }
  CPFileList& list_page() { return list_page_; }

  // A document has loaded: copies its size in KB, line count, minimum part
  // count, path and file name into the information page.
  void OnSourceLoaded();
  // A split has finished: copies the source path and the number of parts
  // into the generator page.
  void OnSplitFinished();

  // Returns whether a file dropped now would be taken: the split settings
  // page or the generator page is showing.
  bool TakesDroppedFiles() const;
  // Runs the showing page's command for the dropped file `path`, as
  // described above. Returns false when the page takes no files.
  bool OpenDroppedFile(const QString& path);

 protected:
  // Sets icon, title, button texts and places, centres the sheet and adds
  // the About entry to the window menu.
  bool OnInitDialog() override;
  // Opens the About box for kIdmAboutBox (whatever its low four bits).
  void OnSysCommand(unsigned id) override;

  // Drops reach the window before any control: the sheet watches its
  // window for file drops once it shows.
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  class DropPrompter;
  CMyPropertySheet(QWidget* parent, std::unique_ptr<DropPrompter> prompter);

  // The pages' prompter: the sheet's own, except for the open-file dialog
  // of a command run for a dropped file.
  std::unique_ptr<DropPrompter> drop_prompter_;
  // Declaration order is construction order.
  CPFileOpen open_page_;
  CPFileMsg info_page_;
  CPFileList list_page_;
};

}  // namespace vellumtide

#endif  // VELLUMTIDE_APP_MAIN_SHEET_H_
