#include "cli/source_loading.h"

#include <iostream>

#include "base/file_io.h"
#include "base/path_rules.h"
#include "cli/messages.h"
#include "split/source_document.h"

namespace vellumtide::cli {

bool LoadSource(const std::string& path, const DecodeOptions& options, const ChapterRule& rule,
                SourceDocument* doc, NovelText* novel) {
  {
    UniqueFd fd;
    std::uint64_t length = 0;
    if (!OpenForReading(path, &fd, &length).ok()) {
      std::cerr << kMsgErrorFile << '\n';
      return false;
    }
  }
  *novel = ReadNovel(path, options, rule);
  if (!novel->ok()) {
    std::cerr << kMsgErrorFile << '\n'
              << (novel->text.status.code() == StatusCode::kCorruption ? novel->text.status.message()
                                                                       : path + ": the text could not be read")
              << '\n';
    return false;
  }
  const Status loaded = doc->LoadText(path, std::string(FileNameOf(path)), std::move(novel->text.gbk));
  novel->text.gbk = std::string();
  if (!loaded.ok()) {
    std::cerr << kMsgErrorFile << '\n' << path << ": the text could not be read\n";
    return false;
  }
  return true;
}

}  // namespace vellumtide::cli
