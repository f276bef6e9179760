// The one thing the desktop program keeps from one run to the next: the
// folder of the file the user opened last (chosen with "浏览" or "新文件",
// or dropped onto the window), where the next file dialog opens. It lives in
// the user's settings, ~/.config/vellumtide/vellumtide.conf on Linux.
#ifndef VELLUMTIDE_GUI_FOLDER_MEMORY_H_
#define VELLUMTIDE_GUI_FOLDER_MEMORY_H_

#include <QSettings>
#include <QString>
#include <memory>

namespace vellumtide {

// Returns the user's settings of the program.
std::unique_ptr<QSettings> OpenSettings();

// Returns the folder kept, or an empty string when none is kept or it is no
// longer a folder.
QString LastFolder();

// Keeps the folder of the file at `file`.
void RememberFolderOf(const QString& file);

}  // namespace vellumtide

#endif  // VELLUMTIDE_GUI_FOLDER_MEMORY_H_
