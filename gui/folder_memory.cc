/*
 * Keeps the folder of the last opened file under one key in the user's native settings, opening a
 * new QSettings on each call.
 */
#include "gui/folder_memory.h"

#include <QFileInfo>

namespace vellumtide {
namespace {

constexpr char kOrganization[] = "vellumtide";
constexpr char kApplication[] = "vellumtide";
constexpr char kLastFolderKey[] = "paths/last_folder";

}  // namespace

std::unique_ptr<QSettings> OpenSettings() {
  return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, QString::fromLatin1(kOrganization),
                                     QString::fromLatin1(kApplication));
}

QString LastFolder() {
  const QString folder = OpenSettings()->value(QString::fromLatin1(kLastFolderKey)).toString();
  // A kept folder that was deleted, or that is now a file, reads as none.
  if (folder.isEmpty() || !QFileInfo(folder).isDir()) return QString();
  return folder;
}

void RememberFolderOf(const QString& file) {
  // The containing folder is kept, so "/books/a.txt" keeps "/books".
  OpenSettings()->setValue(QString::fromLatin1(kLastFolderKey), QFileInfo(file).absolutePath());
}

}  // namespace vellumtide
