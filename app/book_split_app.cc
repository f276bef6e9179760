#include "app/book_split_app.h"

#include <QApplication>

#include "app/main_sheet.h"
#include "ui_framework/prompter.h"

namespace vellumtide {

CBookSplitApp::CBookSplitApp() = default;

CBookSplitApp::~CBookSplitApp() = default;

bool CBookSplitApp::InitInstance(Prompter& prompter) {
  CMyPropertySheet sheet(nullptr, prompter);
  main_window_ = &sheet;
  sheet.DoModal();
  main_window_ = nullptr;
  return false;
}

int CBookSplitApp::Run(int argc, char** argv) {
  QApplication application(argc, argv);
  // Lets the desktop match the window with the installed entry and icon.
  QGuiApplication::setDesktopFileName(QStringLiteral("vellumtide"));
  QtPrompter prompter;
  InitInstance(prompter);
  return 0;
}

}  // namespace vellumtide
