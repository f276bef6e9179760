// Paths cross between the core (bytes, as the file system gives them) and
// Qt (text) only through these two functions.
#ifndef VELLUMTIDE_GUI_PATH_TEXT_H_
#define VELLUMTIDE_GUI_PATH_TEXT_H_

#include <QByteArray>
#include <QFile>
#include <QString>
#include <string>

namespace vellumtide {

// Returns the file system's bytes for `path`.
inline std::string PathToBytes(const QString& path) { return QFile::encodeName(path).toStdString(); }

// Returns `bytes` (a path or file name from the file system) as text.
inline QString PathFromBytes(const std::string& bytes) {
  return QFile::decodeName(QByteArray::fromStdString(bytes));
}

}  // namespace vellumtide

#endif  // VELLUMTIDE_GUI_PATH_TEXT_H_
