/*
 * Finds the files in a novel's output folder that the planned books will overwrite, and the
 * earlier books the plan no longer has, then removes those stale books. PendingFiles places new
 * files: Add writes each one under a temporary name, and Commit renames them in order. Any file a
 * target already names is parked under a backup name, so a failure can undo every step in reverse.
 * The destructor deletes every temporary file that never reached its target.
 */
#include "book/book_folder.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <utility>

#include "base/file_io.h"
#include "book/book_names.h"
#include "kyd/kyd_reader.h"

namespace vellumtide {
namespace {

// Returns `folder` as FolderOf gives folders: with its trailing "/", or ""
// for the current folder.
std::string FolderPrefix(std::string_view folder) {
  // The slash is added only when missing, so "books/" does not become "books//". An empty folder
  // stays empty, so paths stay relative to the working directory.
  if (folder.empty() || folder.back() == '/') return std::string(folder);
  return std::string(folder) + "/";
}

bool IsRegularFile(const std::string& path) {
  struct stat info;
  // lstat does not follow links, so a symbolic link never counts as a regular file and is never
  // read or removed as a book.
  return ::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// Returns whether `path` is a .kyd file whose title names the novel.
bool IsBookOf(const std::string& path, std::string_view novel_name) {
  if (!IsRegularFile(path)) return false;
  KydFile file;
  return ReadKydFile(path, &file).ok() && TitleNamesNovel(file.layout.title, novel_name);
}

}  // namespace

std::string PathInFolder(std::string_view folder, std::string_view name) {
  return FolderPrefix(folder) + std::string(name);
}

Status SurveyFolder(const std::string& folder, std::string_view novel_name, const BookPlan& plan,
                    FolderSurvey* survey) {
  const std::string listed = folder.empty() ? "." : folder;
  std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(listed.c_str()), ::closedir);
  if (dir == nullptr) return Status::FromErrno(listed, errno);
  std::vector<std::string> names;
  // readdir returns null both at the end and on an error; only errno, cleared here first, tells
  // the two apart.
  errno = 0;
  while (const dirent* entry = ::readdir(dir.get())) names.emplace_back(entry->d_name);
  if (errno != 0) return Status::FromErrno(listed, errno);
  // Sorting puts the stale list in name order, whatever order the file system lists entries in.
  std::sort(names.begin(), names.end());

  // Results are collected locally and moved into *survey only after the listing succeeded, so a
  // failure leaves the caller's survey untouched.
  FolderSurvey found;
  for (const std::string& name : names) {
    const bool planned = std::any_of(plan.books.begin(), plan.books.end(),
                                     [&](const PlannedBook& book) { return book.file_name == name; });
    const std::string path = PathInFolder(folder, name);
    // A file named like a planned book counts as replaced whatever it holds; it is not read.
    if (planned) {
      found.replaced.push_back(path);
    } else if (HasBookFileName(name, novel_name) && IsBookOf(path, novel_name)) {
      found.stale.push_back(path);
    }
  }
  // The plan's order, not the folder's.
  std::vector<std::string> replaced;
  // Rebuilding the list from the plan puts the replaced paths in book order, for example 01 before
  // 02, and keeps only paths that were found.
  for (const PlannedBook& book : plan.books) {
    const std::string path = PathInFolder(folder, book.file_name);
    if (std::find(found.replaced.begin(), found.replaced.end(), path) != found.replaced.end()) {
      replaced.push_back(path);
    }
  }
  found.replaced = std::move(replaced);
  *survey = std::move(found);
  return Status::OK();
}

void RemoveStaleBooks(const std::vector<std::string>& stale, std::string_view novel_name,
                      std::vector<std::string>* removed, std::vector<Status>* failed) {
  for (const std::string& path : stale) {
    // Each file is checked again just before removal, since it may have changed after SurveyFolder
    // looked at it.
    if (!IsBookOf(path, novel_name)) continue;
    if (::unlink(path.c_str()) == 0) {
      removed->push_back(path);
    } else {
      failed->push_back(Status::FromErrno(path, errno));
    }
  }
}

PendingFiles::~PendingFiles() {
  for (const File& file : files_) {
    // A placed file's temporary name no longer exists; an unplaced one, including one Undo moved
    // back, is deleted here.
    if (!file.placed) ::unlink(file.temp.c_str());
  }
}

Status PendingFiles::Add(std::string target, std::string_view data) {
  std::string temp;
  // The temporary file is made in the target's folder, so the later rename stays within one file
  // system.
  const Status status = WriteTempFile(FolderPrefix(folder_), data, &temp);
  if (!status.ok()) return status.WithPath(target);
  files_.push_back({std::move(target), std::move(temp), "", false});
  return Status::OK();
}

Status PendingFiles::Commit() {
  for (std::size_t k = 0; k < files_.size(); ++k) {
    File& file = files_[k];
    Status status;
    struct stat info;
    // When lstat fails, the target is treated as absent and nothing needs to step aside.
    if (::lstat(file.target.c_str(), &info) == 0) {
      if (S_ISDIR(info.st_mode)) {
        status = Status::FromErrno(file.target, EISDIR);
      } else {
        // The earlier file steps aside under a temporary name, from where
        // it can come back if a later rename fails.
        UniqueFd fd;
        // CreateTempFile reserves a unique backup name, and renaming the target onto it replaces
        // that file.
        status = CreateTempFile(FolderPrefix(folder_), &fd, &file.backup);
        if (status.ok() && ::rename(file.target.c_str(), file.backup.c_str()) != 0) {
          status = Status::FromErrno(file.target, errno);
          ::unlink(file.backup.c_str());
          file.backup.clear();
        }
      }
    }
    if (status.ok() && ::rename(file.temp.c_str(), file.target.c_str()) != 0) {
      status = Status::FromErrno(file.target, errno);
    }
    if (!status.ok()) {
      // Undo(k) also restores file k's backup when only file k's own rename failed.
      Undo(k);
      return status.WithPath(file.target);
    }
    file.placed = true;
  }
  // Backups are deleted only after every file is placed, because until then any of them may still
  // have to come back.
  for (File& file : files_) {
    if (!file.backup.empty()) ::unlink(file.backup.c_str());
    file.backup.clear();
  }
  return Status::OK();
}

void PendingFiles::Undo(std::size_t upto) {
  // k runs from upto down to 0, and testing before the decrement keeps the unsigned index from
  // wrapping. Undoing in reverse order puts the latest moves back first.
  for (std::size_t k = upto + 1; k-- > 0;) {
    File& file = files_[k];
    if (file.placed) {
      // The new file goes back to its temporary name, removed later.
      ::rename(file.target.c_str(), file.temp.c_str());
      file.placed = false;
    }
    if (!file.backup.empty()) {
      ::rename(file.backup.c_str(), file.target.c_str());
      file.backup.clear();
    }
  }
}

}  // namespace vellumtide
