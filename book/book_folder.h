// The output folder of a novel's books: what is there already, and putting
// a set of new files in place all at once or not at all.
#ifndef VELLUMTIDE_BOOK_BOOK_FOLDER_H_
#define VELLUMTIDE_BOOK_BOOK_FOLDER_H_

#include <string>
#include <string_view>
#include <vector>

#include "base/status.h"
#include "book/book_plan.h"

namespace vellumtide {

// Returns `folder` + "/" + `name` ("" for the current folder gives `name`).
std::string PathInFolder(std::string_view folder, std::string_view name);

// What a folder holds of a novel's books.
struct FolderSurvey {
  // Files named like the plan's books, which the books will replace.
  std::vector<std::string> replaced;
  // .kyd files of an earlier run of the novel that the plan no longer has:
  // named like its books (see HasBookFileName), regular files that read as
  // .kyd files and whose stored title names the novel. In name order.
  std::vector<std::string> stale;
};

// Looks through `folder` for the files that writing `plan` for the novel
// `novel_name` would replace or leave stale. Fails when the folder cannot
// be listed; files that cannot be read are simply not stale.
Status SurveyFolder(const std::string& folder, std::string_view novel_name, const BookPlan& plan,
                    FolderSurvey* survey);

// Removes the stale books `stale` (from SurveyFolder) that are still books
// of the novel when their turn comes. Adds the paths removed to `*removed`
// and the failures to `*failed`.
void RemoveStaleBooks(const std::vector<std::string>& stale, std::string_view novel_name,
                      std::vector<std::string>* removed, std::vector<Status>* failed);

// Files written under temporary names, to be moved to their real names
// together. Whatever has not been committed is removed when the object
// goes away.
class PendingFiles {
 public:
  explicit PendingFiles(std::string folder) : folder_(std::move(folder)) {}
  ~PendingFiles();
  PendingFiles(const PendingFiles&) = delete;
  PendingFiles& operator=(const PendingFiles&) = delete;

  // Writes `data` to a new temporary file in the folder that will become
  // `target` (a path in the folder). Fails, about `target`, when it cannot
  // be written completely.
  Status Add(std::string target, std::string_view data);

  // Renames every file to its target, replacing what is there. Either all
  // are in place, or (on failure) none: the files the targets named before
  // are back under their names and no temporary file is left. Fails with
  // the reason of the first rename that failed.
  Status Commit();

 private:
  struct File {
    std::string target;
    std::string temp;
    std::string backup;  // the target's earlier file, while it is replaced
    bool placed = false;
  };
  // Puts back what Commit has placed so far, up to and including `upto`.
  void Undo(std::size_t upto);

  std::string folder_;
  std::vector<File> files_;
};

}  // namespace vellumtide

#endif  // VELLUMTIDE_BOOK_BOOK_FOLDER_H_
