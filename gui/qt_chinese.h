// The whole window is Chinese, so Qt's own texts (file dialogs, standard
// buttons, context menus) are too, whatever language the desktop speaks.
#ifndef VELLUMTIDE_GUI_QT_CHINESE_H_
#define VELLUMTIDE_GUI_QT_CHINESE_H_

#include <QString>

class QCoreApplication;

namespace vellumtide {

// Returns the file that holds Qt's Simplified Chinese texts:
// qtbase_zh_CN.qm in Qt's translations folder (Debian package
// qt6-translations-l10n).
QString QtChineseCatalog();

// Installs Qt's Simplified Chinese texts into `app` and makes Chinese
// (China) the default locale, so sizes and dates in the file dialog read
// Chinese too. Returns false, leaving Qt's English texts, when the catalog
// cannot be loaded. A second call changes nothing and returns true.
bool InstallQtChinese(QCoreApplication& app);

}  // namespace vellumtide

#endif  // VELLUMTIDE_GUI_QT_CHINESE_H_
