// GeneratorPage: the "文件生成器" tab. Its list (1009) shows one of two
// things:
//  - the parts of the last cut (kParts), listed again each time the page
//    becomes the page showing, with their number in 1020; "生成" converts
//    the selected parts, in list order;
//  - one file chosen with "新文件" or dropped onto the window (kChosenFile):
//    "生成" converts that file, whatever is selected.
// Every item keeps the path of the file it stands for, so what is converted
// is always what the list names, even after a later cut.
//
// Each "生成" converts through one NovelConverter, with the rare-character
// map the page builds once and everything detected (encoding, traditional
// text, chapters): every file becomes <file less its extension>.kyd beside
// it. After the conversions one "创建失败!" box lists every file that could
// not be converted with its reason, then "转换成功!" shows when any was
// converted, with how many characters the reader cannot show when the
// conversions lost any (see GenerateMessages); with nothing to convert only
// "请选定要转换的文件!".
#ifndef VELLUMTIDE_GUI_GENERATOR_PAGE_H_
#define VELLUMTIDE_GUI_GENERATOR_PAGE_H_

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <string>

#include "gui/page.h"
#include "kyd/rare_chars.h"
#include "kyd/scramble.h"

namespace vellumtide {

class NovelConverter;
class Prompter;
struct TextLosses;
class Workspace;

class GeneratorPage : public Page {
  Q_OBJECT

 public:
  enum class ListMode {
    kParts,       // the parts of the last cut
    kChosenFile,  // one file chosen with "新文件"
  };

  // REQUIRES: `workspace` and `prompter` outlive the page.
  GeneratorPage(const Workspace& workspace, Prompter& prompter);
  ~GeneratorPage() override;

  ListMode list_mode() const { return mode_; }
  const RareCharMap& rare_char_map() const { return rare_chars_; }

  // Sets the clock whose time seeds the scrambling of every later
  // conversion. The page starts with the real clock.
  void SetScrambleClock(const ScrambleClock& clock) { clock_ = clock; }

  // Lists the parts of the workspace's last cut.
  void Activated() override;
  bool OpensFiles() const override { return true; }

  // "新文件": asks for a text file, in the folder of the file opened last;
  // unless the user cancels, the list then holds that file alone.
  void ChooseFile();
  // "生成": converts the chosen file, or the selected parts.
  void Generate();

 protected:
  // Makes the list hold the file at `path` alone, as "新文件" does.
  void OpenFile(const QString& path) override;
  // Keeps right clicks on the list from doing anything.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Adds an item showing `text` that stands for the file at `path` (both
  // bytes as the file system gives them).
  void AddItem(const std::string& text, const std::string& path);
  void Show(const char* text);

  const Workspace& workspace_;
  Prompter& prompter_;
  QLabel* const part_count_ = new QLabel(this);
  QPushButton* const generate_ = new QPushButton(this);
  QListWidget* const list_ = new QListWidget(this);
  QPushButton* const new_file_ = new QPushButton(this);
  const RareCharMap rare_chars_;
  ScrambleClock clock_ = ScrambleClock::System();
  ListMode mode_ = ListMode::kParts;
};

}  // namespace vellumtide

#endif  // VELLUMTIDE_GUI_GENERATOR_PAGE_H_
