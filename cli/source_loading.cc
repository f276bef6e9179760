#include "cli/source_loading.h"

#include <iostream>

#include "base/path_rules.h"
#include "cli/messages.h"
#include "split/source_document.h"

namespace vellumtide::cli {

bool LoadSource(const std::string& path, SourceDocument* doc) {
  if (doc->Load(path, std::string(FileNameOf(path))).ok()) return true;
  std::cerr << kMsgErrorFile << '\n';
  if (doc->opened()) std::cerr << path << ": the text could not be read\n";
  return false;
}

}  // namespace vellumtide::cli
