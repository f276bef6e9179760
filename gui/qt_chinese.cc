/*
 * Installs Qt's Simplified Chinese catalog into the application once, and sets the default locale
 * to Chinese (China) only after the catalog has loaded.
 */
#include "gui/qt_chinese.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace vellumtide {
namespace {

constexpr char kTranslatorName[] = "vellumtide-qtbase-zh_CN";

}  // namespace

QString QtChineseCatalog() {
  return QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_zh_CN.qm");
}

bool InstallQtChinese(QCoreApplication& app) {
  const QString name = QString::fromLatin1(kTranslatorName);
  if (app.findChild<QTranslator*>(name, Qt::FindDirectChildrenOnly) != nullptr) return true;
  auto* translator = new QTranslator(&app);
  translator->setObjectName(name);
  // The translator is named and parented before loading, so it is deleted on failure; otherwise a
  // later call would find it and return true without texts.
  if (!translator->load(QtChineseCatalog())) {
    delete translator;
    return false;
  }
  QCoreApplication::installTranslator(translator);
  QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::SimplifiedChineseScript, QLocale::China));
  return true;
}

}  // namespace vellumtide
