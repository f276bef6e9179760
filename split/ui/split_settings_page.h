// CPFileOpen: the split settings page ("文件分割"). The user chooses the
// source file, ticks at most one split mode and enters its value; the sheet's
// apply button runs the split engine through OnApply.
//
// The page owns the source document, the split settings and the number of
// parts of the last split. It tells the sheet of a loaded document
// (SourceLoadedRelay) and of a finished split (SplitFinishedRelay); both are
// delivered synchronously, so the sheet has copied the values when the
// emit returns.
#ifndef VELLUMTIDE_SPLIT_UI_SPLIT_SETTINGS_PAGE_H_
#define VELLUMTIDE_SPLIT_UI_SPLIT_SETTINGS_PAGE_H_

#include <array>
#include <cstdint>
#include <string>

#include "split/source_document.h"
#include "split/split_engine.h"
#include "ui_framework/property_page.h"

class QCheckBox;
class QLineEdit;

namespace vellumtide {

class CPFileOpen : public PropertyPage {
  Q_OBJECT

 public:
  CPFileOpen();
  ~CPFileOpen() override;

  // Values the sheet relays to the other pages.
  std::int32_t size_kb() const { return doc_.size_kb(); }
  std::int32_t line_count() const { return doc_.line_count(); }
  std::int32_t min_parts() const { return doc_.min_parts(); }
  const std::string& path() const { return doc_.path(); }
  const std::string& file_name() const { return doc_.file_name(); }
  // Returns the number of parts written by the last completed split.
  std::int32_t part_count() const { return part_count_; }

  const SplitSettings& settings() const { return settings_; }

  // Sets the text limits and the start state: split by size with 1000 KB per
  // part, the other two modes off with empty edits.
  bool OnInitDialog() override;
  // Runs the split. A refused split marks the page modified again and
  // returns false; a split carried out returns true.
  bool OnApply() override;
  void OnCancel() override;

  // "浏览": chooses a file and loads it as the source document.
  void OnBrowse();
  // The mode check boxes: ticking one switches the other two off; clearing
  // it leaves no mode on.
  void OnSizeCheck();
  void OnLinesCheck();
  void OnCountCheck();
  // Validators, run when a mode's edit loses the focus.
  void OnKillFocusSize();
  void OnKillFocusLines();
  void OnKillFocusCount();

 signals:
  // A document has loaded: size, lines, minimum parts, path and file name
  // are new.
  void SourceLoadedRelay();
  // A split has completed: path and part_count() name its parts.
  void SplitFinishedRelay();

 protected:
  // Exchanges the document's path with the path edit. A path typed there
  // names the parts of the next split; a relative one is taken inside the
  // folder of the file last chosen with "浏览".
  bool DoDataExchange(bool save) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  enum Mode { kSize = 0, kLines = 1, kCount = 2 };
  struct ModeControls {
    QCheckBox* box = nullptr;
    QLineEdit* edit = nullptr;
  };

  void OnModeCheck(Mode mode);
  void SetModeOn(Mode mode, bool on);
  void Validate(Mode mode);
  bool& ModeOff(Mode mode);
  std::int32_t& ModeValue(Mode mode);
  void Show(const std::string& text);

  SplitSettings settings_;
  SourceDocument doc_;
  std::int32_t part_count_ = 0;
  std::array<ModeControls, 3> modes_;
  QLineEdit* path_edit_ = nullptr;
  // The path edit's text as the page last wrote it, and the folder of the
  // file last chosen with "浏览".
  QString shown_path_;
  std::string browse_folder_;
};

}  // namespace vellumtide

#endif  // VELLUMTIDE_SPLIT_UI_SPLIT_SETTINGS_PAGE_H_
