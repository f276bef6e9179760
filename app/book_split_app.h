// CBookSplitApp: the application. It shows the main sheet modally and ends
// when the sheet closes; it reads no command line and keeps no settings.
#ifndef VELLUMTIDE_APP_BOOK_SPLIT_APP_H_
#define VELLUMTIDE_APP_BOOK_SPLIT_APP_H_

class QWidget;

namespace vellumtide {

class Prompter;

class CBookSplitApp {
 public:
  CBookSplitApp();
  ~CBookSplitApp();
  CBookSplitApp(const CBookSplitApp&) = delete;
  CBookSplitApp& operator=(const CBookSplitApp&) = delete;

  // Builds the main sheet, makes it the main window and runs it modally
  // until "退出", the close box or Esc. Returns false: nothing runs after the
  // sheet. REQUIRES: a QApplication exists.
  bool InitInstance(Prompter& prompter);

  // Returns the main window while the sheet runs, nullptr otherwise.
  QWidget* main_window() const { return main_window_; }

  // The program: creates the QApplication and runs InitInstance with real
  // message boxes and file dialogs. Returns the exit status, 0.
  int Run(int argc, char** argv);

 private:
  QWidget* main_window_ = nullptr;
};

}  // namespace vellumtide

#endif  // VELLUMTIDE_APP_BOOK_SPLIT_APP_H_
