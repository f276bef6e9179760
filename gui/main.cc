// vellumtide: the desktop program.
#include <QApplication>
#include <csignal>

#include "gui/main_window.h"
#include "gui/prompter.h"
#include "gui/qt_chinese.h"

int main(int argc, char** argv) {
  // A file size limit makes a write fail (and the page say so) instead of
  // killing the program mid-write.
  std::signal(SIGXFSZ, SIG_IGN);
  QApplication application(argc, argv);
  if (!vellumtide::InstallQtChinese(application)) {
    qWarning("vellumtide: %s cannot be loaded (package qt6-translations-l10n); Qt's own texts stay English",
             qPrintable(vellumtide::QtChineseCatalog()));
  }
  // Lets the desktop match the window with the installed entry and icon.
  QGuiApplication::setDesktopFileName(QStringLiteral("vellumtide"));
  vellumtide::QtPrompter prompter;
  return vellumtide::RunMainWindow(prompter);
}
