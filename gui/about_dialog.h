// AboutDialog: the About box, "About Vellumtide...": the program's picture,
// "Vellumtide 1.1 版", a rights line and "确定". "确定" and Esc close it.
#ifndef VELLUMTIDE_GUI_ABOUT_DIALOG_H_
#define VELLUMTIDE_GUI_ABOUT_DIALOG_H_

#include <QDialog>

class QPushButton;

namespace vellumtide {

class AboutDialog : public QDialog {
  Q_OBJECT

 public:
  explicit AboutDialog(QWidget* parent);
  ~AboutDialog() override;

 private:
  QPushButton* const ok_;
};

}  // namespace vellumtide

#endif  // VELLUMTIDE_GUI_ABOUT_DIALOG_H_
