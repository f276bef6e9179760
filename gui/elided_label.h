// ElidedLabel: a one-line static text that shows a text too long for it
// shortened in the middle ("/home/读者/…/长篇小说.txt"), with the whole text
// as its tooltip (as markup, so that a text like "<b>" shows as it is). The text shown can be selected with the mouse; copying
// (Ctrl+C or "复制" in its right-click menu) copies the whole text behind
// the selection, the part that "…" stands for included.
#ifndef VELLUMTIDE_GUI_ELIDED_LABEL_H_
#define VELLUMTIDE_GUI_ELIDED_LABEL_H_

#include <QLabel>
#include <QString>

class QMenu;

namespace vellumtide {

class ElidedLabel : public QLabel {
  Q_OBJECT

 public:
  explicit ElidedLabel(QWidget* parent = nullptr);
  ~ElidedLabel() override;

  // Sets the whole text; text() is then the part of it that shows.
  void SetFullText(const QString& text);
  const QString& full_text() const { return full_text_; }
  // Returns whether the text shown is shortened.
  bool elided() const { return elided_; }

  // Returns the whole text behind the selection: the selected characters,
  // with the characters "…" stands for when the selection spans it. Empty
  // when nothing is selected.
  QString SelectedFullText() const;
  // Copies SelectedFullText() to the clipboard, or the whole text when
  // nothing is selected.
  void Copy() const;
  // Returns a new menu, owned by the caller, as a right click shows it:
  // "复制" (Copy) and "全选" (select all).
  QMenu* NewContextMenu();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  // Shows as much of the text as fits, shortened in the middle.
  void Elide();
  // Returns the position in the whole text of position `shown` in the text
  // shown.
  qsizetype FullPosition(qsizetype shown) const;

  QString full_text_;
  bool elided_ = false;
  // While elided: the characters kept before and after "…".
  qsizetype head_ = 0;
  qsizetype tail_ = 0;
};

}  // namespace vellumtide

#endif  // VELLUMTIDE_GUI_ELIDED_LABEL_H_
